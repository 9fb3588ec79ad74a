// The Translate command against a fake window, a scripted translation and a recorded notice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/translate.h"
#include "ui/handlers.h"
#include "ui/notice.h"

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

// What translate_text and timed_message_box do in the current test.
std::function<Translation(const Text&)> translation;
std::vector<Progress> progress;  // told to the caller before the translation comes back
std::vector<Text> sent;
std::vector<Text> notices;

class TranslateCommandTest : public testing::Test {
protected:
    void SetUp() override {
        sent.clear();
        progress.clear();
        notices.clear();
        translation = [](const Text&) { return Translation{.ok = true, .text = "你好"}; };
    }
    FakeWindow window;
};

TEST_F(TranslateCommandTest, ShowsWhatWasSentAndItsTranslationAndEmptiesTheInput) {
    window.input = "hello\r\nworld";
    window.output = "earlier result";
    handle_translate_click(window);
    EXPECT_EQ(sent, std::vector<Text>{"hello\r\nworld"});
    EXPECT_EQ(window.output, Text("hello\r\nworld\r\n你好"));
    EXPECT_EQ(window.input, Text());
    EXPECT_TRUE(window.button_enabled);
    EXPECT_TRUE(notices.empty());
}

TEST_F(TranslateCommandTest, EmptyInputShowsTheNoticeAndChangesNothing) {
    window.output = "earlier result";
    handle_translate_click(window);
    EXPECT_EQ(notices, std::vector<Text>{"请输入翻译内容！！！"});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(window.output, Text("earlier result"));
    EXPECT_TRUE(window.button_enabled);
}

TEST_F(TranslateCommandTest, BlanksAreSentLikeAnyText) {
    window.input = " \r\n";
    handle_translate_click(window);
    EXPECT_EQ(sent, std::vector<Text>{" \r\n"});
}

TEST_F(TranslateCommandTest, FailureShowsTheReasonAndKeepsBothBoxes) {
    translation = [](const Text&) { return Translation{.reason = "网络不通"}; };
    window.input = "hello";
    window.output = "earlier result";
    handle_translate_click(window);
    EXPECT_EQ(notices, std::vector<Text>{"翻译失败：网络不通"});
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
    handle_translate_click(window);
    EXPECT_FALSE(enabled_in_flight);
    EXPECT_TRUE(window.button_enabled);
}

TEST_F(TranslateCommandTest, TypingDuringTheTranslationIsKept) {
    translation = [&](const Text&) {
        window.input = "hello again";
        return Translation{.ok = true, .text = "你好"};
    };
    window.input = "hello";
    handle_translate_click(window);
    EXPECT_EQ(window.output, Text("hello\r\n你好"));
    EXPECT_EQ(window.input, Text("hello again"));
}

TEST_F(TranslateCommandTest, ClosingTheWindowDuringTheTranslationLeavesTheControlsAlone) {
    for (bool ok : {true, false}) {
        FakeWindow closing;
        translation = [&](const Text&) {
            closing.close();
            return Translation{.ok = ok, .text = "你好", .reason = "网络不通"};
        };
        closing.input = "hello";
        notices.clear();
        handle_translate_click(closing);
        EXPECT_FALSE(closing.touched_after_close) << "ok=" << ok;
        EXPECT_TRUE(notices.empty()) << "ok=" << ok;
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
        {"pieces and a wait", three_pieces_one_wait, true, {"1/3", "2/3", "等待", "2/3", "3/3", "翻译"}},
        {"a failed piece", {{1, 2}, {2, 2}}, false, {"1/2", "2/2", "翻译"}},
        {"one piece waited out", {{1, 1, true}, {1, 1}}, true, {"等待", "翻译", "翻译"}},
        {"one piece, nothing told", {}, true, {}},
    };
    for (const auto& c : cases) {
        FakeWindow w;
        bool enabled_in_flight = true;
        progress = c.told;
        translation = [&](const Text&) {
            enabled_in_flight = w.button_enabled;
            return Translation{.ok = c.ok, .text = "你好", .reason = "网络不通"};
        };
        w.input = "hello";
        handle_translate_click(w);
        EXPECT_EQ(w.captions, c.captions) << c.what;
        EXPECT_FALSE(enabled_in_flight) << c.what;
        EXPECT_TRUE(w.button_enabled) << c.what;
    }
}

TEST_F(TranslateCommandTest, ProgressAfterTheWindowClosedLeavesTheButtonAlone) {
    FakeWindow closing;
    closing.input = "hello";
    progress = {{1, 2}, {2, 2}};
    translation = [&](const Text&) {
        closing.close();
        return Translation{.ok = true, .text = "你好"};
    };
    handle_translate_click(closing);
    EXPECT_TRUE(closing.captions.empty());
    EXPECT_FALSE(closing.touched_after_close);
}

}  // namespace

Translation translate_text(const Text& source, const ProgressReport& report) {
    sent.push_back(source);
    // The scripted translation runs first, so that a test can close the window before the progress.
    Translation result = translation(source);
    for (const Progress& p : progress) report(p);
    return result;
}

void timed_message_box(const Text& text) { notices.push_back(text); }
