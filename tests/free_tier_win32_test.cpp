// quorvane.exe with a free-tier account: the stand-in (--tier standard) refuses a q over 1000
// characters (54000), a request within 1 s of the one before (54003) and a q over 1000 bytes of
// UTF-8 within 3 s of the previous such q (54005), and answers 414 to a line over 8 KB. It answers
// for api.fanyi.baidu.com inside a network namespace; QUORVANE_STANDIN_LOG names its request log.
#include <algorithm>

#include "service/pieces.h"
#include "tests/long_text_win32.h"

namespace {

using FreeTierWin32Test = LongTextWin32Test;

TEST_F(FreeTierWin32Test, TwelveKilobytesComeBackWholeInOrderWithinTheLimits) {
    const std::vector<std::string> captions = translate_whole(twelve_kilobytes(), "12 KB on the free tier");
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), "翻译");

    int long_query_refusals = 0;
    for (const Logged& l : sent()) {
        EXPECT_LE(utf8_characters(l.q), piece_limits(Tier::standard).characters);
        EXPECT_LE(l.q.size(), piece_limits(Tier::standard).utf8);
        EXPECT_LE(l.longest_line, 8192u);
        EXPECT_TRUE(l.refused == "" || l.refused == "54003" || l.refused == "54005") << l.refused;
        long_query_refusals += l.refused == "54005";
    }
    // Back to back, the second piece meets the limit; from then on the pieces keep 3 s apart, and
    // the stand-in would refuse any that came sooner.
    EXPECT_EQ(long_query_refusals, 1);
}

TEST_F(FreeTierWin32Test, LongQueriesTooCloseThatNeverEndGiveTheNoticeAfterFourRequests) {
    put_into_input("fault:error=54005 hello");
    // Tried again after 3, 6 and 12 s.
    expect_notice_naming(notice_after_click(40000), "54005");
    // Four answered 54005; one refused for the rate before them (a test just ended) has its own count.
    const std::vector<Logged> requests = sent();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const Logged& l) { return l.refused != "54003"; }), 4);
    expect_failure_handled("fault:error=54005 hello");
}

}  // namespace
