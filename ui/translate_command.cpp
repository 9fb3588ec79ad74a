// What the Translate button does: the input box's text goes to a worker; its progress and its end
// come back here, where the boxes are set. Without an account, or with one the service refused,
// the account dialog comes first.
#include "client/translate.h"
#include "ui/account_dialog.h"
#include "ui/handlers.h"
#include "ui/notice.h"
#include "ui/worker.h"

namespace {

// One translation at a time; the window's thread alone reads and writes this.
struct InFlight {
    bool running = false;
    bool captioned = false;         // the button shows progress, not its own caption
    bool account_replaced = false;  // sent again once with the account the dialog saved
} in_flight;

// The disabled button says where a translation is: "2/7", or "排队中" while the service's limit
// is waited out.
Text caption(const Progress& p) {
    if (p.waiting) return "排队中";
    if (p.of > 1) return text_concat({to_text(p.at), "/", to_text(p.of)});
    return "翻译";
}

bool refused_account(const Failure& f) {
    return f.kind == FailureKind::service && (f.code == 52003 || f.code == 54001) &&
           f.account.kind != AccountOrigin::Kind::environment;
}

void show_progress(MainWindow& window, const Progress& p) {
    if (window.closed()) return;  // the controls are going away with the window
    window.set_content(Control::按钮1, caption(p));
    in_flight.captioned = true;
}

void start_translation(MainWindow& window, const Text& sent, const Account& account, bool account_replaced);

void finish_translation(MainWindow& window, const Text& sent, const Account& account, const Translation& result) {
    const InFlight ended = in_flight;
    in_flight = {};
    if (window.closed() || result.cancelled()) return;
    if (ended.captioned) window.set_content(Control::按钮1, "翻译");

    if (!result.ok) {
        window.set_enabled(Control::按钮1, true);
        // A refused account is mended where it is typed, and the text sent again once.
        if (refused_account(result.failure) && !ended.account_replaced) {
            const Text problem = text_concat({failure_what(result.failure), "请填写与管理控制台中一致的 APP ID 和密钥。"});
            if (account_dialog({account.app_id, account.secret_key, problem}) && !window.closed())
                start_translation(window, sent, read_account(), true);
            return;
        }
        failure_message_box(failure_text(result.failure, account_command_place));
        return;
    }
    window.set_content(Control::编辑框2, text_concat({sent, "\r\n", result.text}));
    // Only what was sent goes; anything the user typed meanwhile stays.
    if (text_equal(window.content(Control::编辑框1), sent)) window.set_content(Control::编辑框1, Text());
    // On last: the button back on says the boxes are set.
    window.set_enabled(Control::按钮1, true);
}

void start_translation(MainWindow& window, const Text& sent, const Account& account, bool account_replaced) {
    window.set_enabled(Control::按钮1, false);
    in_flight = {.running = true, .account_replaced = account_replaced};
    start_worker([&window, sent, account](const CancelToken& token) {
        Translation result = translate_text(sent, account, token, [&window](const Progress& p) {
            post_to_window([&window, p] { show_progress(window, p); });
        });
        post_to_window([&window, sent, account, result = std::move(result)] {
            finish_translation(window, sent, account, result);
        });
    });
}

}  // namespace

void handle_translate_click(MainWindow& window) {
    if (in_flight.running) return;
    const Text sent = window.content(Control::编辑框1);
    if (text_equal(sent, Text())) {
        timed_message_box("请输入翻译内容！！！");
        return;
    }
    Account account = read_account();
    if (account.origin.kind == AccountOrigin::Kind::none) {
        // Nothing is sent without an account; once one is saved, the text goes as asked.
        if (!account_dialog({}) || window.closed()) return;
        account = read_account();
    }
    start_translation(window, sent, account, false);
}

void handle_account_command(MainWindow&) {
    const Account account = read_account();
    AccountEntry entry;
    switch (account.origin.kind) {
    case AccountOrigin::Kind::environment:
        entry.problem = "环境变量 QUORVANE_APP_ID 和 QUORVANE_SECRET_KEY 已设置，程序优先使用它们；"
                        "这里保存的账户要在删除这两个环境变量后才会生效。";
        break;
    case AccountOrigin::Kind::file:
        if (!account.fault.empty()) entry.problem = text_concat({account.fault, "。"});
        entry.app_id = account.app_id;
        entry.key = account.secret_key;
        break;
    case AccountOrigin::Kind::builtin:
    case AccountOrigin::Kind::none: break;
    }
    account_dialog(entry);
}
