// Long texts and a busy account against the stand-in with both of the service's limits: it refuses
// a q over 6000 bytes, and answers 54003 to a request within 1 s of the previous one. ctest starts it
// (--rate) and it writes "PORT REFUSED_PORT PID" to standin_rate.port, its log to standin_rate.log.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "client/pieces.h"
#include "client/signing.h"
#include "client/translate_pieces.h"
#include "tests/long_document.h"
#include "tests/standin.h"

namespace {

int rate_port() {
    static const int port = [] {
        int read = 0;
        std::ifstream("standin_rate.port") >> read;
        return read;
    }();
    return port;
}

std::vector<Logged> logged_since(std::streamoff start) {
    std::ifstream log("standin_rate.log", std::ios::binary);
    log.seekg(start);
    return logged_requests(std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()));
}

std::streamoff log_end() {
    std::ifstream log("standin_rate.log", std::ios::binary | std::ios::ate);
    return log ? static_cast<std::streamoff>(log.tellg()) : 0;
}

class LongTextTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(rate_port(), 0) << "run through ctest: it starts the stand-in service in rate mode";
        start_ = log_end();
    }

    static Translation translate(const Text& source, std::vector<Progress>* told = nullptr) {
        return translate_in_pieces(
            source,
            [](const Text& piece) {
                return translation_from_reply(
                    http_request(redirected_to_stand_in(build_signed_url(piece), rate_port())));
            },
            CancelToken::never(), [&](const Progress& p) {
                if (told) told->push_back(p);
            });
    }

    std::vector<Logged> logged() const { return logged_since(start_); }

private:
    std::streamoff start_ = 0;
};

TEST_F(LongTextTest, FiftyKilobytesComeBackWholeAndInOrderWithinBothLimits) {
    const Document d = fifty_kilobytes();
    ASSERT_GT(d.text.size(), 48000u);
    std::vector<Progress> told;
    const Translation t = translate(Text(d.text), &told);
    ASSERT_TRUE(t.ok) << t.reason().str();
    EXPECT_TRUE(t.text == Text(d.translation)) << "the translation is not every line in order";

    const std::vector<Logged> sent = logged();
    int rate_refusals = 0;
    for (const Logged& l : sent) {
        EXPECT_LE(l.q.size(), piece_limit_utf8);
        EXPECT_NE(l.refused, "54000");
        rate_refusals += l.refused == "54003";
    }
    // Back to back, the second piece meets the limit; from then on the pieces keep 1 s apart, and
    // the stand-in would have refused any that came sooner.
    EXPECT_EQ(rate_refusals, 1);
    ASSERT_GE(told.size(), 2u);
    EXPECT_GT(told.back().of, 8);
    EXPECT_EQ(told.back().at, told.back().of);
}

TEST_F(LongTextTest, TwoQuickTranslationsBothSucceed) {
    const Translation first = translate("hello");
    const Translation second = translate("world");
    EXPECT_TRUE(first.ok) << first.reason().str();
    EXPECT_TRUE(second.ok) << second.reason().str();
    EXPECT_EQ(second.text, Text("世界"));
    const std::vector<Logged> sent = logged();
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent.back().q, "world");
    EXPECT_EQ(sent.back().refused, "");
    EXPECT_EQ(sent[sent.size() - 2].refused, "54003");
}

TEST_F(LongTextTest, ALimitThatNeverEndsGivesTheNoticeAfterThreeRetries) {
    std::vector<Progress> told;
    const Translation t = translate("fault:error=54003 hello", &told);
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.reason(), Text("错误 54003 Invalid Access Limit（访问频率受限，请稍后再试）"));
    EXPECT_EQ(logged().size(), 4u);
    int waits = 0;
    for (const Progress& p : told) waits += p.waiting;
    EXPECT_EQ(waits, 3);
}

}  // namespace
