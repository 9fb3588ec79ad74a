#include "ui/controller.h"

#include <algorithm>

#include "account/settings.h"
#include "advice/failure_text.h"
#include "failure/service_codes.h"
#include "ui/account_dialog.h"
#include "ui/notice.h"
#include "ui/usage.h"
#include "ui/worker.h"

namespace {

// The disabled button says where a translation is: "2/7", or "等待中" while the service's limit
// is waited out.
Text caption(const Progress& p) {
    if (p.waiting) return "等待中";
    if (p.of > 1) return text_concat({to_text(p.at), "/", to_text(p.of)});
    return "翻译";
}

// Refused for the account itself, which the dialog can mend: not one the environment sets.
bool refused_account(const Failure& f, const Account& sent_with) {
    return f.kind == FailureKind::service && service_code_rule(f.code).account_refused &&
           sent_with.origin.kind != AccountOrigin::Kind::environment;
}

bool same_account(const Account& a, const Account& b) {
    return text_equal(a.app_id, b.app_id) && text_equal(a.secret_key, b.secret_key);
}

// Nothing failed to translate: a caption of its own, and the choice holds for this run.
void warn_unsaved(const MainWindow& owner, std::string_view choice, const Text& fault) {
    if (fault.empty()) return;
    warning_message_box(owner, "未能保存设置",
                        text_concat({choice, "，本次运行中有效；但这一选择未能保存，下次启动后需要重新选择。", fault, "。"}));
}

}  // namespace

void WindowController::translate_click() {
    if (in_flight_ || dialog_open_) return;
    const Text sent = window_.content(Control::编辑框1);
    // Spaces and line breaks alone: nothing to translate, and the service would refuse them.
    if (is_blank(sent.view())) {
        timed_message_box("请输入翻译内容！！！");
        return;
    }
    Configuration with = read_configuration();
    tell_passed_over(with.passed_over);
    const Account& account = with.account;
    const bool faulty_file = account.origin.kind == AccountOrigin::Kind::file && !account.fault.empty();
    if (account.origin.kind == AccountOrigin::Kind::none || faulty_file) {
        // Nothing is sent without a usable account; once one is saved, the text goes as asked.
        AccountEntry entry{{}, {}, account_first_use, true};
        if (faulty_file) entry = {account.app_id, account.secret_key, text_concat({account.fault, "。"})};
        if (!open_account_dialog(entry) || window_.closed() || in_flight_) return;
        with = read_configuration();
    }
    start(sent, std::move(with), false);
}

// Once a run: the file stays where it is, and the user's own settings are used meanwhile.
void WindowController::tell_passed_over(const Text& file) {
    if (file.empty() || passed_over_told_) return;
    passed_over_told_ = true;
    warning_message_box(window_, "未使用的设置文件",
                        text_concat({"没有使用程序所在文件夹中的 ", file,
                                     "：它不是由您、管理员或系统建立的普通文件，可能是这台电脑的其他用户放的，"
                                     "用它可能把您的文字送往别处。本程序改用您自己的设置。如果这个文件是您放的，"
                                     "请把它删除，然后", account_command_steps, "，重新填写。"}));
}

void WindowController::account_command() {
    if (dialog_open_) return;
    const Account account = read_configuration().account;
    AccountEntry entry;
    switch (account.origin.kind) {
    case AccountOrigin::Kind::environment:
        entry.problem = "环境变量 QUORVANE_APP_ID 和 QUORVANE_SECRET_KEY 已设置，程序优先使用它们；"
                        "这里保存的账户要在删除这两个环境变量并重新启动本程序后才会生效。";
        entry.note = true;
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
    target_chosen_ = Text(code);
    warn_unsaved(window_, text_concat({"译文语言已改为“", language_name(code), "”"}), save_target(code));
}

void WindowController::choose_source(std::string_view code) {
    source_chosen_ = Text(code);
    warn_unsaved(window_, text_concat({"原文语言已改为“", language_name(code, source_languages()), "”"}), save_source(code));
}

void WindowController::choose_join_lines(bool join) {
    join_chosen_ = join;
    warn_unsaved(window_, join ? "自动合并断行已打开" : "自动合并断行已关闭", save_join_lines(join));
}

bool WindowController::join_lines() const {
    return join_chosen_ ? *join_chosen_ : read_configuration().settings.join_lines;
}

Text WindowController::target() const {
    if (target_chosen_) return *target_chosen_;
    const Settings settings = read_configuration().settings;
    return settings.target_fault.empty() ? settings.target : Text("auto");
}

Text WindowController::source() const {
    if (source_chosen_) return *source_chosen_;
    const Settings settings = read_configuration().settings;
    return settings.source_fault.empty() ? settings.source : Text("auto");
}

void WindowController::window_closing() {
    if (in_flight_) in_flight_->cancel();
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

void WindowController::start(const Text& sent, Configuration with, bool account_replaced) {
    // A choice of this run mends a bad value the file still holds when it could not be saved.
    if (target_chosen_) {
        with.settings.target = *target_chosen_;
        with.settings.target_fault = {};
    }
    if (source_chosen_) {
        with.settings.source = *source_chosen_;
        with.settings.source_fault = {};
    }
    if (join_chosen_) with.settings.join_lines = *join_chosen_;
    // Past the month's free allowance only when the user says so, asked before the first piece.
    dialog_open_ = true;
    const bool send = send_past_allowance(window_, sent, with);
    dialog_open_ = false;
    if (!send || window_.closed() || in_flight_) return;
    window_.set_enabled(Control::按钮1, false);
    captioned_ = false;
    account_replaced_ = account_replaced;
    in_flight_ = start_worker([this, sent, with](const CancelToken& token) {
        Translation result = translate_text(sent, with, token, [this](const Progress& p) {
            post_to_window([this, p] { show_progress(p); });
        });
        post_to_window([this, sent, with, result = std::move(result)]() mutable {
            finish(sent, with, std::move(result));
        });
    });
}

void WindowController::show_progress(const Progress& p) {
    if (window_.closed()) return;  // the controls are going away with the window
    window_.set_content(Control::按钮1, caption(p));
    captioned_ = true;
}

void WindowController::finish(const Text& sent, const Configuration& sent_with, Translation result) {
    if (window_.closed() || result.cancelled()) {
        in_flight_.reset();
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

void WindowController::show_result(const Text& sent, const Configuration& sent_with, const Translation& result) {
    in_flight_.reset();
    // The rest of a long text that failed half-way, sent as it was left: it goes on below.
    const bool continuing = !rest_.empty() && text_equal(sent, rest_);
    const std::size_t done_size = std::min(result.partial_source_size, sent.size());
    if (result.ok || !result.partial.empty()) {
        const std::string_view done =
            result.ok ? sent.view() : without_trailing_line_breaks(sent.view().substr(0, done_size));
        const Text& translation = result.ok ? result.text : result.partial;
        const Text this_time = text_concat({done, "\r\n", translation});
        if (continuing) {  // going on with a rest: below what the box shows, after a blank line
            shown_ = text_concat({shown_, "\r\n\r\n", this_time});
            translation_ = text_concat({translation_, "\r\n", translation});
        } else {
            shown_ = this_time;
            translation_ = translation;
        }
        window_.set_content(Control::编辑框2, shown_);
        rest_ = result.ok ? Text() : Text(sent.view().substr(done_size));
        // Only what was sent goes, or what is left of it; anything the user typed meanwhile stays.
        if (text_equal(window_.content(Control::编辑框1), sent)) window_.set_content(Control::编辑框1, rest_);
    }
    // On last: the button back on says the boxes are set.
    window_.set_enabled(Control::按钮1, true);
    if (result.ok) return;

    // A refused account is mended where it is typed, and the text sent again once.
    if (refused_account(result.failure, sent_with.account) && !account_replaced_ && result.partial.empty()) {
        Configuration now = read_configuration();
        // Saved anew while this one was on its way: the new account is tried first.
        if (!same_account(now.account, sent_with.account) && now.account.fault.empty()) {
            start(sent, std::move(now), true);
            return;
        }
        const Text problem = refused_account_problem(result.failure, sent_with.account.origin);
        if (open_account_dialog({now.account.app_id, now.account.secret_key, problem}) && !window_.closed() && !in_flight_)
            start(sent, read_configuration(), true);
        return;
    }
    failure_message_box(window_, notice_with_usage(failure_text(result.failure, sent_with.account.origin),
                                                   result.failure, sent_with));
}
