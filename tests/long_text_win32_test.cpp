// quorvane.exe with long texts and a busy account: a stand-in in rate mode (one request a second,
// 54003 to any closer; a q over 6000 bytes refused) answers for api.fanyi.baidu.com inside a network
// namespace; QUORVANE_STANDIN_LOG names its request log. Needs a display (Wine on Xvfb).
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/long_document.h"
#include "tests/win32_driver.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t piece_limit = 6000;

std::string standin_log() {
    const char* path = std::getenv("QUORVANE_STANDIN_LOG");
    if (!path) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The whole text of a control of another process, however long (text_of reads the first 4 KiB).
std::string whole_text_of(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                        &copied);
    text.resize(copied);
    return text;
}

// Long texts: only where two part, not both whole.
std::string where_they_differ(const std::string& got, const std::string& want) {
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size()) + ", first difference at " +
           std::to_string(at) + ": \"" + got.substr(at, 40) + "\" for \"" + want.substr(at, 40) + "\"";
}

class LongTextWin32Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("QUORVANE_STANDIN_LOG"), nullptr) << "QUORVANE_STANDIN_LOG is not set";
        const QuorvaneWindow shown = start_quorvane(process_);
        ASSERT_TRUE(shown.window) << "quorvane.exe showed no window captioned Quorvane";
        window_ = shown.window, input_ = shown.input, output_ = shown.output, button_ = shown.button;
        ASSERT_TRUE(wait_until([&] { return GetForegroundWindow() == window_; })) << "never in the foreground";
        logged_ = standin_log().size();
    }

    void TearDown() override { end_program(process_); }

    std::vector<Logged> sent() const { return logged_requests(standin_log().substr(logged_)); }

    void put_into_input(const std::string& text) {
        SendMessageA(input_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ASSERT_TRUE(whole_text_of(input_) == text) << where_they_differ(whole_text_of(input_), text);
    }

    // Clicks 翻译 and notes every caption the button shows until it is on again.
    std::vector<std::string> click_and_watch(DWORD timeout_ms) {
        click_at(centre_on_screen(button_));
        std::vector<std::string> captions;
        if (!wait_until([&] { return !IsWindowEnabled(button_); })) return captions;
        const DWORD start = GetTickCount();
        while (!IsWindowEnabled(button_) && GetTickCount() - start < timeout_ms) {
            if (captions.empty() || captions.back() != text_of(button_)) captions.push_back(text_of(button_));
            Sleep(20);
        }
        captions.push_back(text_of(button_));
        return captions;
    }

    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr, input_ = nullptr, output_ = nullptr, button_ = nullptr;
    std::size_t logged_ = 0;
};

bool contains(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& x : v)
        if (x == s) return true;
    return false;
}

TEST_F(LongTextWin32Test, FiftyKilobytesComeBackWholeInOrderWithTheProgressShown) {
    const Document d = fifty_kilobytes();
    put_into_input(d.text);
    const DWORD started = GetTickCount();
    const std::vector<std::string> captions = click_and_watch(120000);
    std::fprintf(stderr, "50 KB in rate mode: %.1f s\n", (GetTickCount() - started) / 1000.0);
    const std::string want = d.text + "\r\n" + d.translation;
    EXPECT_TRUE(whole_text_of(output_) == want) << where_they_differ(whole_text_of(output_), want);
    EXPECT_EQ(text_of(input_), "");

    const std::vector<Logged> requests = sent();
    std::vector<std::string> refusals;
    for (const Logged& l : requests) {
        EXPECT_LE(l.q.size(), piece_limit);
        if (!l.refused.empty()) refusals.push_back(l.refused);
    }
    // The second piece meets the limit at once; the stand-in would refuse any later one sent
    // within 1 s of the one before.
    EXPECT_EQ(refusals, std::vector<std::string>{"54003"});
    const std::string pieces = std::to_string(requests.size() - 1);
    EXPECT_TRUE(contains(captions, "2/" + pieces)) << "no 2/" << pieces;
    EXPECT_TRUE(contains(captions, "等待")) << "no 等待";
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), "翻译");
}

TEST_F(LongTextWin32Test, TwoQuickTranslationsBothSucceed) {
    for (const auto& [word, translated] : {std::pair{"hello", "你好"}, std::pair{"world", "世界"}}) {
        put_into_input(word);
        const std::vector<std::string> captions = click_and_watch(30000);
        EXPECT_EQ(text_of(output_), std::string(word) + "\r\n" + translated);
        ASSERT_FALSE(captions.empty());
        EXPECT_EQ(captions.back(), "翻译");
    }
    const std::vector<Logged> requests = sent();
    ASSERT_GE(requests.size(), 3u);
    EXPECT_EQ(requests[requests.size() - 2].q, "world");
    EXPECT_EQ(requests[requests.size() - 2].refused, "54003");
    EXPECT_EQ(requests.back().q, "world");
    EXPECT_EQ(requests.back().refused, "");
}

TEST_F(LongTextWin32Test, ALimitThatNeverEndsGivesTheNoticeAfterThreeRetries) {
    put_into_input("fault:error=54003 hello");
    click_at(centre_on_screen(button_));
    HWND notice = nullptr;
    ASSERT_TRUE(wait_until([&] { return (notice = find_window_of(process_.dwProcessId, "友情提醒")); }, 30000))
        << "no notice captioned 友情提醒";
    EXPECT_EQ(text_of(GetDlgItem(notice, 0xFFFF)),
              "翻译失败：错误 54003 Invalid Access Limit（访问频率受限，请稍后再试）");
    EXPECT_EQ(sent().size(), 4u);
    EXPECT_TRUE(wait_until([&] { return !IsWindow(notice); }, 10000)) << "the notice did not close itself";
    EXPECT_EQ(text_of(input_), "fault:error=54003 hello");
    EXPECT_EQ(text_of(button_), "翻译");
    EXPECT_TRUE(IsWindowEnabled(button_));
}

TEST_F(LongTextWin32Test, EscDuringALongTranslationEndsTheProgram) {
    put_into_input(fifty_kilobytes().text);
    click_at(centre_on_screen(button_));
    ASSERT_TRUE(wait_until([&] { return text_of(button_) == "等待"; }, 30000)) << "never waited";
    const DWORD pressed = GetTickCount();
    press(VK_ESCAPE);
    EXPECT_TRUE(wait_until([&] { return !IsWindow(window_); }, 10000)) << "the window is still there";
    const DWORD window_gone = GetTickCount() - pressed;
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, 10000), WAIT_OBJECT_0) << "still running";
    std::fprintf(stderr, "Esc during a wait: window gone after %.2f s, process ended after %.2f s\n",
                 window_gone / 1000.0, (GetTickCount() - pressed) / 1000.0);
    DWORD code = 1;
    GetExitCodeProcess(process_.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

}  // namespace
