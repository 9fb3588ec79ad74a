// quorvane.exe with long texts and a busy account: a stand-in in rate mode (one request a second,
// 54003 to any closer) answers for api.fanyi.baidu.com inside a network namespace;
// QUORVANE_STANDIN_LOG names its request log. Needs a display (Wine on Xvfb).
#include "service/pieces.h"
#include "tests/long_text_win32.h"

#include <cstdio>

namespace {

TEST_F(LongTextWin32Test, FiftyKilobytesComeBackWholeInOrderWithTheProgressShown) {
    const std::vector<std::string> captions = translate_whole(fifty_kilobytes(), "50 KB in rate mode");

    const std::vector<Logged> requests = sent();
    ASSERT_FALSE(requests.empty());
    std::vector<std::string> refusals;
    for (const Logged& l : requests) {
        EXPECT_LE(l.q.size(), piece_limits(Tier::standard).utf8);
        EXPECT_LE(utf8_characters(l.q), piece_limits(Tier::standard).characters);
        if (!l.refused.empty() && &l != &requests.front()) refusals.push_back(l.refused);
    }
    // Paced at the free tier's one request a second: the stand-in, which refuses any request within
    // 1 s of the one before, refuses none after the first (which a request of the test before may
    // have come too close to).
    EXPECT_EQ(refusals, std::vector<std::string>{});
    const std::string pieces = std::to_string(requests.size() - (requests.front().refused.empty() ? 0 : 1));
    EXPECT_TRUE(contains(captions, "2/" + pieces)) << "no 2/" << pieces;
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
    expect_notice_naming(notice_after_click(30000), "54003");
    EXPECT_EQ(sent().size(), 4u);
    expect_failure_handled("fault:error=54003 hello");
}

TEST_F(LongTextWin32Test, EscDuringALongTranslationEndsTheProgram) {
    put_into_input(fifty_kilobytes().text);
    click_on(button_);
    // A piece answered: the program is in its pause before the next, a second at the free tier.
    ASSERT_TRUE(wait_until([&] { return sent().size() >= 2; }, 30000)) << "never went on";
    const DWORD pressed = GetTickCount();
    press(VK_ESCAPE);
    EXPECT_TRUE(wait_until([&] { return !IsWindow(window_); }, 10000)) << "the window is still there";
    const DWORD window_gone = GetTickCount() - pressed;
    EXPECT_EQ(WaitForSingleObject(process_.hProcess, 10000), WAIT_OBJECT_0) << "still running";
    std::fprintf(stderr, "Esc between pieces: window gone after %.2f s, process ended after %.2f s\n",
                 window_gone / 1000.0, (GetTickCount() - pressed) / 1000.0);
    DWORD code = 1;
    GetExitCodeProcess(process_.hProcess, &code);
    EXPECT_EQ(code, 0u);
}

}  // namespace
