// Long texts and a busy account against two stand-ins of the service's limits. In rate mode it
// refuses a q over 6000 bytes and answers 54003 to a request within 1 s of the previous one; as a
// free-tier account it also refuses a q over 1000 characters and answers 54005 to a q over 1000
// bytes within 3 s of the previous such q. ctest starts both (standin_rate.*, standin_tier.*).
// Nothing here waits: each request tells the stand-in the time on a clock that only the client's
// waits move, so the limits hold as they would in real time and each wait is noted in ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "advice/failure_text.h"
#include "service/pieces.h"
#include "service/signing.h"
#include "service/translate_pieces.h"
#include "tests/long_document.h"
#include "tests/standin.h"

namespace {

std::size_t utf8_characters(std::string_view s) {
    std::size_t count = 0;
    for (char c : s) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// One stand-in, by the name of its files.
class StandInFiles {
public:
    explicit StandInFiles(std::string name) : name_(std::move(name)) {
        std::ifstream(name_ + ".port") >> port_;
    }
    int port() const { return port_; }
    std::streamoff log_end() const {
        std::ifstream log(name_ + ".log", std::ios::binary | std::ios::ate);
        return log ? static_cast<std::streamoff>(log.tellg()) : 0;
    }
    std::vector<Logged> logged_since(std::streamoff start) const {
        std::ifstream log(name_ + ".log", std::ios::binary);
        log.seekg(start);
        return logged_requests(std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()));
    }

private:
    std::string name_;
    int port_ = 0;
};

class LongTextTest : public testing::Test {
protected:
    explicit LongTextTest(const char* stand_in = "standin_rate") : stand_in_(stand_in) {}

    void SetUp() override {
        ASSERT_NE(stand_in_.port(), 0) << "run through ctest: it starts the stand-ins";
        start_ = stand_in_.log_end();
    }

    // The waits it asked for are in waits_ afterwards.
    // Paced as asked (by default not at all), on the test's clock.
    Translation translate(const Text& source, std::vector<Progress>* told = nullptr, Pacing pacing = {}) {
        const int port = stand_in_.port();
        waits_.clear();
        pacing.pause = [this](std::uint32_t ms) {
            waits_.push_back(ms);
            clock_ms() += ms;
            return true;
        };
        pacing.now = [] { return static_cast<std::uint32_t>(clock_ms()); };
        return translate_in_pieces(
            source,
            [port](const Text& piece) {
                // As the program sends it: a URL too long for a GET as a form.
                const Text url = redirected_to_stand_in(signed_url(piece), port);
                const Text base = text_concat({"http://127.0.0.1:", to_text(port), "/api/trans/vip/translate"});
                const SentRequest out = as_sent({text_concat({url, "&clock=", std::to_string(clock_ms())}), true}, base);
                return translation_from_reply(http_request(out.url, CancelToken{}, exchange_limits, out.form), piece);
            },
            CancelToken{},
            [&](const Progress& p) {
                if (told) told->push_back(p);
            },
            pacing);
    }

    std::vector<Logged> logged() const { return stand_in_.logged_since(start_); }

    // The user does something else a while: the stand-in's limits see time pass.
    static void rest(std::uint32_t ms) { clock_ms() += ms; }

    std::vector<std::uint32_t> waits_;

private:
    // One clock for every test in the process, as the stand-ins keep their last requests across tests.
    static std::int64_t& clock_ms() {
        static std::int64_t ms = 0;
        return ms;
    }

    StandInFiles stand_in_;
    std::streamoff start_ = 0;
};

class FreeTierTest : public LongTextTest {
protected:
    FreeTierTest() : LongTextTest("standin_tier") {}
};

TEST_F(LongTextTest, FiftyKilobytesComeBackWholeAndInOrderWithinBothLimits) {
    const Document d = fifty_kilobytes();
    ASSERT_GT(d.text.size(), 48000u);
    std::vector<Progress> told;
    const Translation t = translate(Text(d.text), &told);
    ASSERT_TRUE(t.ok) << failure_text(t.failure).str();
    EXPECT_TRUE(t.text == Text(d.translation)) << "the translation is not every line in order";

    const std::vector<Logged> sent = logged();
    int rate_refusals = 0;
    for (const Logged& l : sent) {
        EXPECT_LE(l.q.size(), piece_limits(Tier::standard).utf8);
        EXPECT_NE(l.refused, "54000");
        rate_refusals += l.refused == "54003";
    }
    // Back to back, the second piece meets the limit and goes again after 1 s; from then on the
    // pieces keep 1 s apart, and the stand-in would have refused any that came sooner.
    EXPECT_EQ(rate_refusals, 1);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(waits_, std::vector<std::uint32_t>(sent.size() - 2, 1000));
    ASSERT_GE(told.size(), 2u);
    EXPECT_GT(told.back().of, 8);
    EXPECT_EQ(told.back().at, told.back().of);
}

TEST_F(LongTextTest, TwoQuickTranslationsBothSucceed) {
    const Translation first = translate("hello");
    const Translation second = translate("world");
    EXPECT_TRUE(first.ok) << failure_text(first.failure).str();
    EXPECT_TRUE(second.ok) << failure_text(second.failure).str();
    EXPECT_EQ(second.text, Text("世界"));
    EXPECT_EQ(waits_, std::vector<std::uint32_t>{1000});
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
    EXPECT_EQ(t.failure.code, 54003);
    EXPECT_EQ(logged().size(), 4u);
    EXPECT_EQ(waits_, (std::vector<std::uint32_t>{1000, 2000, 4000}));
    int waiting = 0;
    for (const Progress& p : told) waiting += p.waiting;
    EXPECT_EQ(waiting, 3);
}

// A free-tier account: no piece over 1000 characters or with a line over 8 KB, and every 54005
// waited out.
TEST_F(FreeTierTest, TwelveKilobytesComeBackWholeAndInOrder) {
    const Document d = twelve_kilobytes();
    ASSERT_GT(d.text.size(), 11500u);
    const Translation t = translate(Text(d.text));
    ASSERT_TRUE(t.ok) << failure_text(t.failure).str();
    EXPECT_TRUE(t.text == Text(d.translation)) << "the translation is not every line in order";

    int long_query_refusals = 0;
    for (const Logged& l : logged()) {
        EXPECT_LE(utf8_characters(l.q), piece_limits(Tier::standard).characters);
        EXPECT_LE(l.longest_line, 8192u);
        EXPECT_TRUE(l.refused == "" || l.refused == "54003" || l.refused == "54005") << l.refused;
        long_query_refusals += l.refused == "54005";
    }
    // Back to back, the second piece meets the rate limit (1 s), then the long queries' (3 s); from
    // then on the pieces keep 3 s apart.
    EXPECT_EQ(long_query_refusals, 1);
    ASSERT_GE(logged().size(), 4u);
    std::vector<std::uint32_t> want(logged().size() - 2, 3000);
    want.front() = 1000;
    EXPECT_EQ(waits_, want);
}

// Paced as the free tier asks, one request a second from the last answer, no piece meets the rate
// limit; the long queries' own (3 s) is still met once and kept from then on.
TEST_F(FreeTierTest, PacedAtTheTiersRateNoPieceMeetsTheRateLimit) {
    rest(5000);
    const Document d = twelve_kilobytes();
    const Translation t = translate(Text(d.text), nullptr, tier_pacing(Tier::standard));
    ASSERT_TRUE(t.ok) << failure_text(t.failure).str();
    EXPECT_TRUE(t.text == Text(d.translation));
    std::vector<std::string> refusals;
    for (const Logged& l : logged())
        if (!l.refused.empty()) refusals.push_back(l.refused);
    EXPECT_EQ(refusals, std::vector<std::string>{"54005"});
    ASSERT_GE(waits_.size(), 3u);
    EXPECT_EQ(waits_[0], 1000u);  // the tier's pace, in no time on the test's clock
}

class AdvancedTierTest : public LongTextTest {
protected:
    AdvancedTierTest() : LongTextTest("standin_advanced") {}
};

// An advanced-tier account: 12,000 characters in two or three requests of up to 6000, those too long
// for a GET sent as a form; whole and in order, none refused.
TEST_F(AdvancedTierTest, TwelveThousandCharactersGoInAFewLargePieces) {
    rest(5000);
    std::string text;
    for (int i = 0; text.size() < 12000; ++i) text += "Sentence number " + std::to_string(i) + " of a long text. ";
    text.resize(12000);
    const Translation t = translate(Text(text), nullptr, tier_pacing(Tier::advanced));
    ASSERT_TRUE(t.ok) << failure_text(t.failure).str();
    EXPECT_EQ(t.text.view().substr(0, 100), std::string_view(text).substr(0, 100));
    const std::vector<Logged> sent = logged();
    EXPECT_GE(sent.size(), 2u);
    EXPECT_LE(sent.size(), 3u);
    for (const Logged& l : sent) {
        EXPECT_EQ(l.refused, "");
        EXPECT_LE(utf8_characters(l.q), piece_limits(Tier::advanced).characters);
        EXPECT_LE(l.longest_line, 8192u);
        // Over 8 KB as a GET: a form; a short last piece a GET.
        EXPECT_EQ(l.posted, l.q.size() > 2500) << "a piece of " << l.q.size() << " bytes";
    }
    EXPECT_EQ(waits_, std::vector<std::uint32_t>(sent.size() - 1, 100));  // ten a second
}

TEST_F(FreeTierTest, LongQueriesTooCloseThatNeverEndGiveTheNoticeAfterFourRequests) {
    const Translation t = translate("fault:error=54005 hello");
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.failure.code, 54005);
    // Four answered 54005; one refused for the rate before them (a test just ended) has its own count.
    const std::vector<Logged> sent = logged();
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const Logged& l) { return l.refused != "54003"; }), 4);
    // Tried again after 3, 6 and 12 s, the notice after the last.
    ASSERT_GE(waits_.size(), 3u);
    EXPECT_EQ(std::vector<std::uint32_t>(waits_.end() - 3, waits_.end()), (std::vector<std::uint32_t>{3000, 6000, 12000}));
}

}  // namespace
