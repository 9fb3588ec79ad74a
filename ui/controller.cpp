#include "ui/controller.h"

#include <algorithm>

#include "client/pieces.h"
#include "ui/account_dialog.h"
#include "ui/notice.h"
#include "ui/worker.h"

namespace {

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

bool same_account(const Account& a, const Account& b) {
    return text_equal(a.app_id, b.app_id) && text_equal(a.secret_key, b.secret_key);
}

// The source as shown above its translation: a piece ends with its line break, which the one
// before the translation replaces.
std::string_view without_last_line_break(std::string_view s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

void WindowController::translate_click() {
    if (running_ || dialog_open_) return;
    const Text sent = window_.content(Control::编辑框1);
    // Spaces and line breaks alone: nothing to translate, and the service would refuse them.
    if (is_blank(sent.view())) {
        timed_message_box("请输入翻译内容！！！");
        return;
    }
    Account account = read_account();
    const bool faulty_file = account.origin.kind == AccountOrigin::Kind::file && !account.fault.empty();
    if (account.origin.kind == AccountOrigin::Kind::none || faulty_file) {
        // Nothing is sent without a usable account; once one is saved, the text goes as asked.
        AccountEntry entry;
        if (faulty_file) entry = {account.app_id, account.secret_key, text_concat({account.fault, "。"})};
        if (!open_account_dialog(entry) || window_.closed() || running_) return;
        account = read_account();
    }
    start(sent, account, false);
}

void WindowController::account_command() {
    if (dialog_open_) return;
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
    open_account_dialog(entry);
}

void WindowController::choose_target(std::string_view code) {
    chosen_ = Text(code);
    if (const Text fault = save_target(code); !fault.empty())
        failure_message_box(window_, text_concat({"译文语言已改用，但未能保存：", fault, "。下次启动时请重新选择。"}));
}

Text WindowController::target() const {
    if (chosen_) return *chosen_;
    const Account account = read_account();
    return account.target_fault.empty() ? account.target : Text("auto");
}

bool WindowController::open_account_dialog(const AccountEntry& entry) {
    dialog_open_ = true;
    const bool saved = account_dialog(window_, entry);
    dialog_open_ = false;
    // A translation that ended meanwhile is shown now, outside the dialog.
    if (waiting_ && !window_.closed()) {
        Ended ended = std::move(*waiting_);
        waiting_.reset();
        show_result(ended.sent, ended.sent_with, ended.result);
    }
    return saved;
}

void WindowController::start(const Text& sent, Account account, bool account_replaced) {
    if (chosen_) account.target = *chosen_;
    window_.set_enabled(Control::按钮1, false);
    running_ = true;
    captioned_ = false;
    account_replaced_ = account_replaced;
    start_worker([this, sent, account](const CancelToken& token) {
        Translation result = translate_text(sent, account, token, [this](const Progress& p) {
            post_to_window([this, p] { show_progress(p); });
        });
        post_to_window([this, sent, account, result = std::move(result)]() mutable {
            finish(sent, account, std::move(result));
        });
    });
}

void WindowController::show_progress(const Progress& p) {
    if (window_.closed()) return;  // the controls are going away with the window
    window_.set_content(Control::按钮1, caption(p));
    captioned_ = true;
}

void WindowController::finish(const Text& sent, const Account& sent_with, Translation result) {
    if (window_.closed() || result.cancelled()) {
        running_ = false;
        return;
    }
    if (captioned_) window_.set_content(Control::按钮1, "翻译");
    captioned_ = false;
    // Posted calls run inside a modal dialog's loop too: never a notice or a dialog over the dialog.
    if (dialog_open_) {
        waiting_ = Ended{sent, sent_with, std::move(result)};
        return;
    }
    show_result(sent, sent_with, result);
}

void WindowController::show_result(const Text& sent, const Account& sent_with, const Translation& result) {
    running_ = false;
    // The rest of a long text that failed half-way, sent as it was left: it goes on below.
    const bool continuing = !rest_.empty() && text_equal(sent, rest_);
    const std::size_t done_size = std::min(result.partial_source_size, sent.size());
    if (result.ok || !result.partial.empty()) {
        const std::string_view done =
            result.ok ? sent.view() : without_last_line_break(sent.view().substr(0, done_size));
        const Text& translation = result.ok ? result.text : result.partial;
        // Going on with a rest: its translation below what the box shows, after a blank line.
        const Text before = continuing ? text_concat({window_.content(Control::编辑框2), "\r\n\r\n"}) : Text();
        const Text kept = continuing ? text_concat({window_.last_translation(), "\r\n"}) : Text();
        window_.show_translation(text_concat({before, done, "\r\n", translation}), text_concat({kept, translation}));
        rest_ = result.ok ? Text() : Text(sent.view().substr(done_size));
        // Only what was sent goes, or what is left of it; anything the user typed meanwhile stays.
        if (text_equal(window_.content(Control::编辑框1), sent)) window_.set_content(Control::编辑框1, rest_);
    }
    // On last: the button back on says the boxes are set.
    window_.set_enabled(Control::按钮1, true);
    if (result.ok) return;

    // A refused account is mended where it is typed, and the text sent again once.
    if (refused_account(result.failure) && !account_replaced_ && result.partial.empty()) {
        const Account now = read_account();
        // Saved anew while this one was on its way: the new account is tried first.
        if (!same_account(now, sent_with) && now.fault.empty()) {
            start(sent, now, true);
            return;
        }
        const Text problem = text_concat({failure_what(result.failure), "请填写与管理控制台中一致的 APP ID 和密钥。"});
        if (open_account_dialog({now.app_id, now.secret_key, problem}) && !window_.closed() && !running_)
            start(sent, read_account(), true);
        return;
    }
    failure_message_box(window_, failure_text(result.failure, account_command_place));
}
