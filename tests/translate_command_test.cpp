// The Translate command against a fake window, a scripted translation, a recorded notice and a
// worker that runs when the test says, its posts queued until the test runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "advice/failure_text.h"
#include "service/translate.h"
#include "ui/account_dialog.h"
#include "ui/controller.h"
#include "ui/notice.h"
#include "ui/usage.h"
#include "ui/usage_question.h"
#include "ui/worker.h"

namespace {

class FakeWindow final : public MainWindow {
public:
    DpiScale dpi_scale() const override { return {}; }
    int outer_width() const override { return 592; }
    int outer_height() const override { return 446; }
    int left(Control) const override { return 0; }
    int top(Control) const override { return 0; }
    int width(Control) const override { return 0; }
    int height(Control) const override { return 0; }
    Text content(Control c) const override {
        touched_after_close |= closed_;
        if (c == Control::按钮1) return captions.empty() ? Text("翻译") : captions.back();
        return c == Control::编辑框1 ? input : output;
    }
    void set_content(Control c, const Text& text) override {
        touched_after_close |= closed_;
        if (c == Control::按钮1)
            captions.push_back(text);
        else
            (c == Control::编辑框1 ? input : output) = text;
    }
    void set_enabled(Control, bool enabled) override {
        touched_after_close |= closed_;
        button_enabled = enabled;
    }
    bool closed() const override { return closed_; }
    void close() { closed_ = true; }

    Text input, output;
    std::vector<Text> captions;  // every caption the button was given, in order
    bool button_enabled = true;
    mutable bool touched_after_close = false;

private:
    void move_to(Control, int, int) override {}
    void resize_to(Control, int, int) override {}
    bool closed_ = false;
};

// What translate_text, the notices, the account and its dialog do in the current test.
std::function<Translation(const Text&)> translation;
std::vector<Progress> progress;  // told to the caller before the translation comes back
std::vector<Text> sent;
std::vector<Text> sent_with;   // the app id each was sent with
std::vector<Text> notices;          // reminders
std::vector<Text> failure_notices;  // failures
std::vector<std::pair<Text, Text>> other_notices;  // caption and text of any other notice
Account account;                    // what read_configuration gives
Tier tier_in_force = Tier::standard;  // and the tier it gives
std::vector<AccountEntry> dialogs;  // each dialog opened, as it opened
std::function<bool(const AccountEntry&)> dialog_answer;  // true: 保存
std::deque<std::function<void(const CancelToken&)>> workers;  // started, not yet run
std::deque<std::function<void()>> posted;                     // posted, not yet run
bool drain_posts_in_dialog = false;  // the dialog's loop runs the worker and the posted calls
std::function<void()> inside_dialog;  // what the user does while a dialog is open
int dialogs_open = 0, most_dialogs_open = 0;
std::vector<Text> saved_targets;
Text save_fault;            // what save_target answers
std::vector<Text> sent_to;  // the target language each was sent with
std::vector<bool> saved_joins;  // each 自动合并断行 saved
std::vector<Text> saved_sources;  // each 原文语言 saved
std::vector<Text> sent_from;      // the source language each was sent with
Text passed_over_file;          // what read_configuration says it passed over
std::vector<bool> sent_joined;  // whether each was sent with its lines joined
// The month's count as the usage file would keep it: characters by APP ID and month, the months
// with the reminder off, and the month the wall clock is in.
std::map<std::pair<std::string, int>, std::uint64_t> used;
std::set<std::pair<std::string, int>> reminders_off;
UsageMonth this_month{2024, 12};
int month_number(UsageMonth m) { return m.year * 12 + m.month; }
std::vector<Text> questions;                      // each question asked, as worded
std::function<UsageAnswer(const Text&)> answer;  // the user's answer to it

// The worker, then what it posted, as the window's loop would run it, until nothing is left.
void run_workers_and_posts() {
    while (!workers.empty() || !posted.empty()) {
        while (!workers.empty()) {
            auto work = std::move(workers.front());
            workers.pop_front();
            work(CancelToken{});
        }
        while (!posted.empty()) {
            auto call = std::move(posted.front());
            posted.pop_front();
            call();
        }
    }
}

// A click and everything it starts, run to the end.
void click(WindowController& controller) {
    controller.translate_click();
    run_workers_and_posts();
}

class TranslateCommandTest : public testing::Test {
protected:
    void SetUp() override {
        sent.clear();
        sent_with.clear();
        progress.clear();
        notices.clear();
        failure_notices.clear();
        other_notices.clear();
        dialogs.clear();
        drain_posts_in_dialog = false;
        inside_dialog = {};
        dialogs_open = most_dialogs_open = 0;
        saved_targets.clear();
        save_fault = {};
        sent_to.clear();
        saved_joins.clear();
        sent_joined.clear();
        saved_sources.clear();
        sent_from.clear();
        passed_over_file = {};
        account = {"52718364950127384", "Hq7ZrW2mTfo9YcNp_Lx3", {}, {}};
        dialog_answer = [](const AccountEntry&) { return false; };
        workers.clear();
        posted.clear();
        translation = [](const Text&) { return Translation{.ok = true, .text = "你好"}; };
        used.clear();
        reminders_off.clear();
        this_month = {2024, 12};
        questions.clear();
        answer = [](const Text&) { return UsageAnswer{}; };
    }
    FakeWindow window;
    WindowController controller{window};
};

TEST_F(TranslateCommandTest, ShowsWhatWasSentAndItsTranslationAndEmptiesTheInput) {
    window.input = "hello\r\nworld";
    window.output = "earlier result";
    click(controller);
    EXPECT_EQ(sent, std::vector<Text>{"hello\r\nworld"});
    EXPECT_EQ(window.output, Text("hello\r\nworld\r\n你好"));
    EXPECT_EQ(window.input, Text());
    EXPECT_TRUE(window.button_enabled);
    EXPECT_TRUE(notices.empty());
}

TEST_F(TranslateCommandTest, EmptyInputShowsTheNoticeAndChangesNothing) {
    window.output = "earlier result";
    click(controller);
    EXPECT_EQ(notices, std::vector<Text>{"请输入翻译内容！！！"});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(window.output, Text("earlier result"));
    EXPECT_TRUE(window.button_enabled);
}

TEST_F(TranslateCommandTest, SpacesAndLineBreaksAloneAreNothingToTranslate) {
    for (const char* blank : {" ", " \r\n", "\t\r\n\r\n  "}) {
        notices.clear();
        window.input = blank;
        click(controller);
        EXPECT_EQ(notices, std::vector<Text>{"请输入翻译内容！！！"}) << blank;
        EXPECT_EQ(window.input, Text(blank));
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(TranslateCommandTest, FailureShowsTheReasonAndKeepsBothBoxes) {
    translation = [](const Text&) { return Translation{.failure = {.kind = FailureKind::cannot_connect}}; };
    window.input = "hello";
    window.output = "earlier result";
    click(controller);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(failure_notices, std::vector<Text>{failure_text({.kind = FailureKind::cannot_connect})});
    EXPECT_EQ(window.input, Text("hello"));
    EXPECT_EQ(window.output, Text("earlier result"));
    EXPECT_TRUE(window.button_enabled);
}

// While the reply is awaited the window's events run: the user may type, or close the window.
TEST_F(TranslateCommandTest, ButtonIsOffWhileTheTranslationIsInFlight) {
    bool enabled_in_flight = true;
    translation = [&](const Text&) {
        enabled_in_flight = window.button_enabled;
        return Translation{.ok = true, .text = "你好"};
    };
    window.input = "hello";
    click(controller);
    EXPECT_FALSE(enabled_in_flight);
    EXPECT_TRUE(window.button_enabled);
}

TEST_F(TranslateCommandTest, TypingDuringTheTranslationIsKept) {
    translation = [&](const Text&) {
        window.input = "hello again";
        return Translation{.ok = true, .text = "你好"};
    };
    window.input = "hello";
    click(controller);
    EXPECT_EQ(window.output, Text("hello\r\n你好"));
    EXPECT_EQ(window.input, Text("hello again"));
}

TEST_F(TranslateCommandTest, ClosingTheWindowDuringTheTranslationLeavesTheControlsAlone) {
    for (bool ok : {true, false}) {
        FakeWindow closing;
        WindowController closing_controller{closing};
        translation = [&](const Text&) {
            closing.close();
            return Translation{.ok = ok, .text = "你好"};
        };
        closing.input = "hello";
        notices.clear();
        failure_notices.clear();
        click(closing_controller);
        EXPECT_FALSE(closing.touched_after_close) << "ok=" << ok;
        EXPECT_TRUE(notices.empty() && failure_notices.empty()) << "ok=" << ok;
    }
}

TEST_F(TranslateCommandTest, TheButtonShowsTheProgressAndEndsAsTranslate) {
    const std::vector<Progress> three_pieces_one_wait = {{1, 3}, {2, 3}, {2, 3, true}, {2, 3}, {3, 3}};
    struct Case {
        const char* what;
        std::vector<Progress> told;
        bool ok;
        std::vector<Text> captions;
    } cases[] = {
        {"pieces and a wait", three_pieces_one_wait, true, {"1/3", "2/3", "等待中", "2/3", "3/3", "翻译"}},
        {"a failed piece", {{1, 2}, {2, 2}}, false, {"1/2", "2/2", "翻译"}},
        {"one piece waited out", {{1, 1, true}, {1, 1}}, true, {"等待中", "翻译", "翻译"}},
        {"one piece, nothing told", {}, true, {}},
    };
    for (const auto& c : cases) {
        FakeWindow w;
        WindowController c_controller{w};
        bool enabled_in_flight = true;
        progress = c.told;
        translation = [&](const Text&) {
            enabled_in_flight = w.button_enabled;
            return Translation{.ok = c.ok, .text = "你好"};
        };
        w.input = "hello";
        click(c_controller);
        EXPECT_EQ(w.captions, c.captions) << c.what;
        EXPECT_FALSE(enabled_in_flight) << c.what;
        EXPECT_TRUE(w.button_enabled) << c.what;
    }
}

TEST_F(TranslateCommandTest, ProgressAfterTheWindowClosedLeavesTheButtonAlone) {
    FakeWindow closing;
    WindowController closing_controller{closing};
    closing.input = "hello";
    progress = {{1, 2}, {2, 2}};
    translation = [&](const Text&) {
        closing.close();
        return Translation{.ok = true, .text = "你好"};
    };
    click(closing_controller);
    EXPECT_TRUE(closing.captions.empty());
    EXPECT_FALSE(closing.touched_after_close);
}

// The window's loop runs while the worker works: a second click then does nothing, and the
// first translation ends as if alone.
TEST_F(TranslateCommandTest, AClickWhileATranslationRunsDoesNothing) {
    window.input = "hello";
    controller.translate_click();
    window.input = "world";
    controller.translate_click();
    run_workers_and_posts();
    EXPECT_EQ(sent, std::vector<Text>{"hello"});
    EXPECT_EQ(window.output, Text("hello\r\n你好"));
    EXPECT_EQ(window.input, Text("world"));
    // Once it has ended, the next click translates again.
    click(controller);
    EXPECT_EQ(sent, (std::vector<Text>{"hello", "world"}));
}

// The handler returns before the translation is done; its end arrives as a posted call.
TEST_F(TranslateCommandTest, TheClickReturnsAtOnceAndTheEndIsPosted) {
    window.input = "hello";
    controller.translate_click();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(window.button_enabled);
    run_workers_and_posts();
    EXPECT_EQ(window.output, Text("hello\r\n你好"));
    EXPECT_TRUE(window.button_enabled);
}

// Nothing is sent without an account: the dialog first, then the text as asked, or nothing at all.
TEST_F(TranslateCommandTest, WithoutAnAccountTheDialogComesFirst) {
    for (bool saved : {true, false}) {
        SetUp();
        account = {};
        account.origin.kind = AccountOrigin::Kind::none;
        dialog_answer = [&](const AccountEntry&) {
            if (saved) account = {"20240001", "Second_Key_2", {}, {AccountOrigin::Kind::file, "quorvane.ini"}};
            return saved;
        };
        window.input = "hello";
        click(controller);
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].app_id, Text());
        EXPECT_EQ(dialogs[0].problem, Text(account_first_use));  // why it opened by itself: news, not a fault
        EXPECT_TRUE(dialogs[0].note);
        EXPECT_EQ(sent, saved ? std::vector<Text>{"hello"} : std::vector<Text>{}) << saved;
        EXPECT_EQ(sent_with, saved ? std::vector<Text>{"20240001"} : std::vector<Text>{}) << saved;
        EXPECT_EQ(window.input, saved ? Text() : Text("hello"));
        EXPECT_TRUE(notices.empty() && failure_notices.empty());
        EXPECT_TRUE(window.button_enabled);
    }
}

// An account the service refused opens the dialog filled with it; once saved, the text goes again,
// once. From the environment, the dialog could mend nothing: the notice says what to do.
TEST_F(TranslateCommandTest, ARefusedAccountIsMendedInTheDialogAndSentAgainOnce) {
    const Failure refused{.kind = FailureKind::service, .code = 52003};
    struct Case {
        AccountOrigin::Kind origin;
        bool accepted_after;  // the service takes the saved account
        std::size_t dialogs, sends, failure_notices;
    } cases[] = {
        {AccountOrigin::Kind::file, true, 1, 2, 0},
        {AccountOrigin::Kind::file, false, 1, 2, 1},
        {AccountOrigin::Kind::builtin, true, 1, 2, 0},
        {AccountOrigin::Kind::environment, true, 0, 1, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        account = {"20240001", "Old_Key", {}, {c.origin, "quorvane.ini"}};
        translation = [&](const Text&) {
            Translation t{.failure = refused};
            if (account.secret_key == Text("New_Key") && c.accepted_after) t = {.ok = true, .text = "你好"};
            return t;
        };
        dialog_answer = [&](const AccountEntry&) {
            account.secret_key = "New_Key";
            return true;
        };
        window.input = "hello";
        window.output = "";
        click(controller);
        EXPECT_EQ(dialogs.size(), c.dialogs);
        if (!dialogs.empty()) {
            EXPECT_EQ(dialogs[0].app_id, Text("20240001"));
            EXPECT_EQ(dialogs[0].key, Text("Old_Key"));
            EXPECT_EQ(text_find(dialogs[0].problem, failure_what(refused)), 1);
        }
        EXPECT_EQ(sent.size(), c.sends);
        EXPECT_EQ(failure_notices.size(), c.failure_notices);
        EXPECT_EQ(window.output, c.accepted_after && c.dialogs ? Text("hello\r\n你好") : Text());
        EXPECT_TRUE(window.button_enabled);
    }
}


// A refusal that arrives while 翻译账户… is open waits for the dialog to close: never a dialog in
// the dialog, and the account saved there is the one tried next, not the one the click took.
TEST_F(TranslateCommandTest, ARefusalDuringTheAccountDialogWaitsAndNeverUndoesWhatWasSaved) {
    for (bool saved : {true, false}) {
        SetUp();
        account = {"20240001", "Old_Key", {}, {AccountOrigin::Kind::file, "quorvane.ini"}};
        translation = [&](const Text&) {
            if (account.secret_key == Text("New_Key")) return Translation{.ok = true, .text = "你好"};
            Translation t{.failure = {.kind = FailureKind::service, .code = 52003}};
            return t;
        };
        drain_posts_in_dialog = true;
        dialog_answer = [&](const AccountEntry&) {
            if (saved) account.secret_key = "New_Key";
            return saved;
        };
        window.input = "hello";
        controller.translate_click();  // on its way with the old key
        controller.account_command();  // the menu's dialog; the refusal comes back meanwhile
        run_workers_and_posts();
        EXPECT_EQ(most_dialogs_open, 1) << saved;
        EXPECT_EQ(sent_with.back(), Text("20240001"));
        if (saved) {
            // Sent again at once with the key just saved, no second dialog.
            EXPECT_EQ(dialogs.size(), 1u);
            EXPECT_EQ(sent.size(), 2u);
            EXPECT_EQ(window.output, Text("hello\r\n你好"));
        } else {
            // The refusal's dialog comes after, filled with what the file holds now.
            ASSERT_EQ(dialogs.size(), 2u);
            EXPECT_EQ(dialogs[1].key, Text("Old_Key"));
            EXPECT_EQ(text_find(dialogs[1].problem, failure_what({.kind = FailureKind::service, .code = 52003})), 1);
            EXPECT_EQ(sent.size(), 1u);
        }
        EXPECT_TRUE(window.button_enabled);
    }
}

// Without an account, a second click while the dialog is open does nothing.
TEST_F(TranslateCommandTest, ASecondClickWhileTheFirstRunsDialogDoesNothing) {
    account = {};
    account.origin.kind = AccountOrigin::Kind::none;
    inside_dialog = [&] { controller.translate_click(); };
    dialog_answer = [&](const AccountEntry&) {
        account = {"20240001", "Second_Key_2", {}, {AccountOrigin::Kind::file, "quorvane.ini"}};
        return true;
    };
    window.input = "hello";
    click(controller);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(most_dialogs_open, 1);
    EXPECT_EQ(sent, std::vector<Text>{"hello"});
}

// A faulty account file opens the dialog filled with what the file has and what is wrong.
TEST_F(TranslateCommandTest, AFaultyAccountFileOpensTheDialogFilled) {
    account = {"2024x", "Some_Key", "quorvane.ini 中的 appid 应为数字", {AccountOrigin::Kind::file, "quorvane.ini"}};
    dialog_answer = [&](const AccountEntry&) {
        account = {"20240001", "Some_Key", {}, {AccountOrigin::Kind::file, "quorvane.ini"}};
        return true;
    };
    window.input = "hello";
    click(controller);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].app_id, Text("2024x"));
    EXPECT_EQ(dialogs[0].key, Text("Some_Key"));
    EXPECT_EQ(dialogs[0].problem, Text("quorvane.ini 中的 appid 应为数字。"));
    EXPECT_FALSE(dialogs[0].note);
    EXPECT_EQ(sent_with, std::vector<Text>{"20240001"});
    EXPECT_TRUE(failure_notices.empty());
}

TEST_F(TranslateCommandTest, TheChosenLanguageIsSavedAndSent) {
    window.input = "hello";
    click(controller);
    controller.choose_target("jp");
    EXPECT_EQ(controller.target(), Text("jp"));
    window.input = "hello";
    click(controller);
    EXPECT_EQ(saved_targets, std::vector<Text>{"jp"});
    EXPECT_EQ(sent_to, (std::vector<Text>{"auto", "jp"}));
}

// A choice that cannot be saved still holds for this run; the notice says so, under a caption that
// speaks of no failed translation, and names the language as the menu does.
TEST_F(TranslateCommandTest, ALanguageThatCannotBeSavedHoldsForThisRunAndSaysSo) {
    save_fault = "无法写入 quorvane.ini";
    controller.choose_target("jp");
    EXPECT_EQ(controller.target(), Text("jp"));
    EXPECT_TRUE(failure_notices.empty());
    ASSERT_EQ(other_notices.size(), 1u);
    EXPECT_EQ(other_notices[0].first, Text("未能保存设置"));
    EXPECT_EQ(other_notices[0].second, Text("译文语言已改为“日语”，本次运行中有效；但这一选择未能保存，下次启动后需要重新选择。"
                                            "无法写入 quorvane.ini。"));
    window.input = "hello";
    click(controller);
    EXPECT_EQ(sent_to, std::vector<Text>{"jp"});
}

// 原文语言 is saved and sent as a language is; unsaved, it holds for the run and says so.
TEST_F(TranslateCommandTest, TheSourceLanguageChosenIsSavedAndSent) {
    EXPECT_EQ(controller.source(), Text("auto"));
    controller.choose_source("en");
    EXPECT_EQ(controller.source(), Text("en"));
    window.input = "hello";
    click(controller);
    save_fault = "无法写入 quorvane.ini";
    controller.choose_source("auto");
    ASSERT_EQ(other_notices.size(), 1u);
    EXPECT_EQ(other_notices[0].second, Text("原文语言已改为“自动检测”，本次运行中有效；但这一选择未能保存，下次启动后需要重新选择。"
                                            "无法写入 quorvane.ini。"));
    window.input = "world";
    click(controller);
    EXPECT_EQ(saved_sources, (std::vector<Text>{"en", "auto"}));
    EXPECT_EQ(sent_from, (std::vector<Text>{"en", "auto"}));
}

// 自动合并断行 switched off goes with the next translation and is saved; unsaved, it holds for the
// run, as a language does, and the notice says which way it was switched.
TEST_F(TranslateCommandTest, JoiningLinesSwitchedOffIsSavedAndObeyed) {
    EXPECT_TRUE(controller.join_lines());
    window.input = "hello";
    click(controller);
    controller.choose_join_lines(false);
    EXPECT_FALSE(controller.join_lines());
    window.input = "hello";
    click(controller);
    EXPECT_EQ(saved_joins, std::vector<bool>{false});
    EXPECT_EQ(sent_joined, (std::vector<bool>{true, false}));

    save_fault = "无法写入 quorvane.ini";
    controller.choose_join_lines(true);
    EXPECT_TRUE(controller.join_lines());
    ASSERT_EQ(other_notices.size(), 1u);
    EXPECT_EQ(other_notices[0].first, Text("未能保存设置"));
    EXPECT_EQ(other_notices[0].second, Text("自动合并断行已打开，本次运行中有效；但这一选择未能保存，下次启动后需要重新选择。"
                                            "无法写入 quorvane.ini。"));
    window.input = "hello";
    click(controller);
    EXPECT_EQ(sent_joined, (std::vector<bool>{true, false, true}));
}

// An account file passed over as another user's is named once a run, and the text goes out all the
// same, with the user's own settings.
TEST_F(TranslateCommandTest, AFilePassedOverIsNamedOnceARun) {
    passed_over_file = "C:\\Quorvane\\quorvane.ini";
    for (const char* text : {"hello", "world"}) {
        window.input = text;
        click(controller);
    }
    EXPECT_EQ(sent, (std::vector<Text>{"hello", "world"}));
    ASSERT_EQ(other_notices.size(), 1u);
    EXPECT_EQ(other_notices[0].first, Text("未使用的设置文件"));
    EXPECT_TRUE(other_notices[0].second.view().starts_with("没有使用程序所在文件夹中的 C:\\Quorvane\\quorvane.ini："));
}

// A long text whose second piece fails: the first piece's translation is shown, the rest stays in
// the input box, and a click on it adds its translation below.
TEST_F(TranslateCommandTest, WhatCameBackBeforeAFailedPieceIsKeptAndTheRestGoesOn) {
    const Text source = "one\r\n\r\ntwo\r\nthree";
    translation = [&](const Text& text) {
        if (text_equal(text, "two\r\nthree")) return Translation{.ok = true, .text = "二\r\n三"};
        Translation t{.failure = {.kind = FailureKind::service, .code = 54004, .piece = 2, .pieces = 2}};
        t.partial = "一";
        t.partial_source_size = 7;  // "one\r\n\r\n"
        return t;
    };
    window.input = source;
    window.output = "earlier result";
    click(controller);
    EXPECT_EQ(window.output, Text("one\r\n一"));
    EXPECT_EQ(window.input, Text("two\r\nthree"));
    EXPECT_EQ(controller.last_translation(), Text("一"));
    ASSERT_EQ(failure_notices.size(), 1u);
    EXPECT_NE(text_find(failure_notices[0], "前 1 个部分已译出"), -1);
    EXPECT_TRUE(window.button_enabled);

    click(controller);
    EXPECT_EQ(sent.back(), Text("two\r\nthree"));
    EXPECT_EQ(window.output, Text("one\r\n一\r\n\r\ntwo\r\nthree\r\n二\r\n三"));
    EXPECT_EQ(window.input, Text());
    EXPECT_EQ(controller.last_translation(), Text("一\r\n二\r\n三"));

    // Anything else is a translation of its own again.
    translation = [](const Text&) { return Translation{.ok = true, .text = "你好"}; };
    window.input = "hello";
    click(controller);
    EXPECT_EQ(window.output, Text("hello\r\n你好"));
}

// A click whose text would take the month past the tier's free characters asks first, before
// anything is sent; one that stays within them, or that comes once the line is crossed, does not.
TEST_F(TranslateCommandTest, AskedBeforeATextTakesTheMonthPastTheFreeAllowance) {
    const std::string line = std::string(900, 'a') + "\r\n";
    struct Case {
        const char* what;
        Tier tier;
        std::uint64_t used;
        std::string text;
        bool asked;
    } cases[] = {
        {"within it", Tier::standard, 49'990, "hello", false},
        {"exactly to it", Tier::standard, 49'995, "hello", false},
        {"one past it", Tier::standard, 49'996, "hello", true},
        {"from the line itself", Tier::standard, 50'000, "h", true},
        {"already past it", Tier::standard, 50'001, "hello", false},
        {"every piece counts, CR and LF one each", Tier::standard, 48'198, line + line + "a", true},
        {"blank pieces are never sent", Tier::standard, 49'000, std::string(1100, '\n') + "hello", false},
        {"a larger tier", Tier::advanced, 49'996, "hello", false},
        {"near the largest", Tier::premium, 1'999'996, "hello", true},
    };
    for (const Case& c : cases) {
        SetUp();
        used[{"52718364950127384", month_number(this_month)}] = c.used;
        std::size_t sent_when_asked = 99;
        answer = [&](const Text&) {
            sent_when_asked = sent.size();
            return UsageAnswer{};  // 取消
        };
        FakeWindow w;
        WindowController wc{w};
        tier_in_force = c.tier;
        w.input = c.text;
        click(wc);
        EXPECT_EQ(questions.size(), c.asked ? 1u : 0u) << c.what;
        EXPECT_EQ(sent.size(), c.asked ? 0u : 1u) << c.what;
        if (c.asked) {
            EXPECT_EQ(sent_when_asked, 0u) << c.what;
            EXPECT_EQ(w.input, Text(c.text)) << c.what;
            EXPECT_TRUE(w.button_enabled) << c.what;
            EXPECT_TRUE(failure_notices.empty()) << c.what;
        }
    }
    tier_in_force = Tier::standard;
}

// 取消 sends nothing and keeps the input; 本月不再提醒 keeps the question away until the month
// changes; 翻译 sends, and counts as the month's answer.
TEST_F(TranslateCommandTest, TheQuestionsAnswersHoldForTheMonth) {
    const std::pair<std::string, int> december{"52718364950127384", month_number({2024, 12})};
    used[december] = 49'999;
    window.input = "hello";
    window.output = "earlier result";

    click(controller);  // 取消
    ASSERT_EQ(questions.size(), 1u);
    // What the text adds, where the month stands, what passing costs; then the question, and what 翻译 means.
    EXPECT_NE(text_find(questions[0], "这段文字约 5 字符。本月（12 月）已通过本程序发送约 49,999 字符，"
                                      "发送这段文字后将超出标准版每月 5\u00A0万字符的免费额度。"
                                      "超出的部分从账户余额中按字符扣费；余额不足时，翻译服务会拒绝翻译。"), -1)
        << questions[0].str();
    EXPECT_TRUE(questions[0].view().ends_with("\r\n\r\n仍要翻译吗？选“翻译”后，本月不再提醒。")) << questions[0].str();
    EXPECT_EQ(text_find(questions[0], "错误码"), -1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(window.input, Text("hello"));
    EXPECT_EQ(window.output, Text("earlier result"));

    click(controller);  // asked again: 取消 alone says nothing of the month
    EXPECT_EQ(questions.size(), 2u);
    answer = [](const Text&) { return UsageAnswer{.send = false, .reminder_off = true}; };
    click(controller);  // 取消 with 本月不再提醒
    EXPECT_EQ(questions.size(), 3u);
    EXPECT_TRUE(sent.empty());
    click(controller);  // not asked again this month
    EXPECT_EQ(questions.size(), 3u);
    EXPECT_EQ(sent, std::vector<Text>{"hello"});

    // A new month asks again; 翻译 sends, and a failure that left the line uncrossed asks no more.
    this_month = {2025, 1};
    used[{december.first, month_number(this_month)}] = 49'999;
    translation = [](const Text&) { return Translation{.failure = {.kind = FailureKind::cannot_connect}}; };
    answer = [](const Text&) { return UsageAnswer{.send = true}; };
    window.input = "world";
    click(controller);
    EXPECT_EQ(questions.size(), 4u);
    EXPECT_NE(text_find(questions[3], "本月（1 月）"), -1);
    EXPECT_EQ(sent.back(), Text("world"));
    click(controller);
    EXPECT_EQ(questions.size(), 4u);
    EXPECT_EQ(sent.size(), 3u);

    // Another APP ID has a month of its own.
    account.app_id = "20240001";
    used[{"20240001", month_number(this_month)}] = 49'999;
    click(controller);
    EXPECT_EQ(questions.size(), 5u);
}

// An account at fault sends nothing, so nothing is asked.
TEST_F(TranslateCommandTest, NothingIsAskedWhenNothingWouldGo) {
    used[{"2024x", month_number(this_month)}] = 49'999;
    account = {"2024x", "Some_Key", "quorvane.ini 中的 appid 应为数字", {AccountOrigin::Kind::environment, ""}};
    window.input = "hello";
    click(controller);
    EXPECT_TRUE(questions.empty());
}

// The service refusing for want of balance: the notice adds where the month stands; other notices
// are as they were.
TEST_F(TranslateCommandTest, TheBalanceNoticeSaysWhereTheMonthStands) {
    used[{"52718364950127384", month_number(this_month)}] = 50'120;
    const Failure refused{.kind = FailureKind::service, .code = 54004};
    translation = [&](const Text&) { return Translation{.failure = refused}; };
    window.input = "hello";
    answer = [](const Text&) { return UsageAnswer{.send = true}; };
    click(controller);
    ASSERT_EQ(failure_notices.size(), 1u);
    EXPECT_EQ(failure_notices[0],
              text_concat({failure_text(refused, account.origin),
                           "\r\n\r\n本月（12 月）已通过本程序发送约 50,120 字符，约占标准版每月免费额度（5\u00A0万字符）的 100%。"
                           "仅统计本程序在这台电脑上发送的文字，准确用量以管理控制台为准。"}));
}

// The account dialog's line: the month, the count, its share of the tier's free characters; a new
// month says nothing was sent rather than 0 of 0%.
TEST(UsageLineTest, SaysTheMonthTheCountAndItsShareOfTheTier) {
    constexpr std::string_view counted = "仅统计本程序在这台电脑上发送的文字，准确用量以管理控制台为准。";
    struct Case {
        std::uint64_t characters;
        Tier tier;
        std::string says;
    } cases[] = {
        {0, Tier::standard, "本月（12 月）还没有通过本程序发送文字。"},
        {100, Tier::standard,
         "本月（12 月）已通过本程序发送约 100 字符，不到标准版每月免费额度（5\u00A0万字符）的 1%。" + std::string(counted)},
        {12'345, Tier::standard,
         "本月（12 月）已通过本程序发送约 12,345 字符，约占标准版每月免费额度（5\u00A0万字符）的 24%。" + std::string(counted)},
        {12'345, Tier::premium,
         "本月（12 月）已通过本程序发送约 12,345 字符，不到尊享版每月免费额度（200\u00A0万字符）的 1%。" + std::string(counted)},
        {1'234'567, Tier::advanced,
         "本月（12 月）已通过本程序发送约 1,234,567 字符，约占高级版每月免费额度（100\u00A0万字符）的 123%。" +
             std::string(counted)},
    };
    for (const Case& c : cases) EXPECT_EQ(usage_line({{{2024, 12}, c.characters}}, c.tier), Text(c.says));
    // Counted in the user's own folder, since the account file's takes no new files: it says so.
    const Text per_user = usage_line({{{2024, 12}, 5}, Tier::standard, true}, Tier::standard);
    EXPECT_TRUE(per_user.view().ends_with("程序所在的文件夹不能写入，这个数字记在您自己的用户文件夹中。")) << per_user.str();
}

}  // namespace

Translation translate_text(const Text& source, const Configuration& with, const CancelToken&,
                           const ProgressReport& report) {
    sent.push_back(source);
    sent_with.push_back(with.account.app_id);
    sent_to.push_back(with.settings.target);
    sent_joined.push_back(with.settings.join_lines);
    sent_from.push_back(with.settings.source);
    // The scripted translation runs first, so that a test can close the window before the progress.
    Translation result = translation(source);
    if (counted_by_service(result)) used[{with.account.app_id.str(), month_number(this_month)}] += characters_to_send(source);
    for (const Progress& p : progress) report(p);
    return result;
}

void timed_message_box(const Text& text) { notices.push_back(text); }
void warning_message_box(const MainWindow&, const Text& caption, const Text& text) {
    if (text_equal(caption, "翻译失败"))
        failure_notices.push_back(text);
    else
        other_notices.push_back({caption, text});
}

Configuration read_configuration() {
    Configuration with{account, {}};
    with.settings.tier = tier_in_force;
    with.passed_over = passed_over_file;
    return with;
}
MonthUsage usage_this_month(const Configuration& with) {
    const std::pair<std::string, int> key{with.account.app_id.str(), month_number(this_month)};
    return {this_month, used[key], reminders_off.count(key) > 0};
}
void turn_reminder_off(const Configuration& with, UsageMonth month) {
    reminders_off.insert({with.account.app_id.str(), month_number(month)});
}
UsageAnswer usage_question(const MainWindow&, const Text& question) {
    questions.push_back(question);
    return answer(question);
}
bool account_dialog(const MainWindow&, const AccountEntry& entry) {
    dialogs.push_back(entry);
    most_dialogs_open = std::max(most_dialogs_open, ++dialogs_open);
    if (inside_dialog) std::exchange(inside_dialog, {})();
    // A modal dialog's loop runs what is posted meanwhile.
    if (drain_posts_in_dialog) run_workers_and_posts();
    const bool saved = dialog_answer(entry);
    --dialogs_open;
    return saved;
}
Text save_target(std::string_view code) {
    saved_targets.emplace_back(code);
    return save_fault;
}
Text save_source(std::string_view code) {
    saved_sources.emplace_back(code);
    return save_fault;
}
Text save_join_lines(bool join) {
    saved_joins.push_back(join);
    return save_fault;
}

std::shared_ptr<CancelToken> start_worker(std::function<void(const CancelToken&)> work) {
    auto token = std::make_shared<CancelToken>();
    workers.push_back([token, work = std::move(work)](const CancelToken&) { work(*token); });
    return token;
}
void post_to_window(std::function<void()> call) { posted.push_back(std::move(call)); }
