// Replies no real service sends, as anyone on the path could: each one ends in its own failure,
// within bounded memory, and never as a translation. A 3 s deadline and a 1 MiB cap, so that the
// endless modes end quickly.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/http.h"
#include "advice/failure_text.h"
#include "service/translate.h"
#include "tests/resident_memory.h"
#include "tests/standin.h"

namespace {

constexpr HttpLimits test_limits{
    .inactivity_ms = exchange_limits.inactivity_ms, .deadline_ms = 3000, .body_cap = 1u << 20};

HttpReply fetch(const Text& url) { return http_request(url, CancelToken{}, test_limits); }

std::string standin_log() {
    std::ifstream in("standin.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Requests for these fault modes in the log, by its "query:" lines; other tests share the stand-in.
int requests_for(const std::string& modes) {
    std::istringstream log(standin_log());
    const std::string wanted = "q=fault:" + modes + "&";
    int count = 0;
    for (std::string line; std::getline(log, line);)
        count += line.rfind("query: ", 0) == 0 && line.find(wanted) != std::string::npos;
    return count;
}

class HostileReplyTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(stand_in().port, 0) << "run through ctest: it starts the stand-in service";
    }
};

TEST_F(HostileReplyTest, EachEndsInItsOwnFailureWithBoundedMemory) {
    constexpr FailureKind too_large = FailureKind::too_large, timed_out = FailureKind::timed_out;
    struct Case {
        std::string modes;
        std::vector<FailureKind> kinds;  // the one each build gives
    } cases[] = {
        {"endless", {too_large}},
        {"endless,chunked", {too_large}},
        {"trickle=400", {timed_out}},
        {"redirect", {FailureKind::redirected}},
        {"loop", {FailureKind::redirected}},
        {"big=1048577", {too_large}},
        // libcurl caps the header lines too; WinInet gathers them unseen until the deadline. Last,
        // since under Wine the abandoned call goes on gathering.
        {"headerflood", {too_large, timed_out}},
    };
    const long before = resident_kib();
    for (const auto& c : cases) {
        const int asked = requests_for(c.modes);
        Translation t = translation_from_reply(fetch(fault_url(c.modes)), "x");
        EXPECT_FALSE(t.ok) << c.modes;
        EXPECT_EQ(t.text, Text()) << c.modes;
        EXPECT_TRUE(std::find(c.kinds.begin(), c.kinds.end(), t.failure.kind) != c.kinds.end())
            << c.modes << ": " << failure_text(t.failure).str();
        // Nothing followed elsewhere, not even back to the same place.
        EXPECT_EQ(requests_for(c.modes) - asked, 1) << c.modes;
        // The cap plus the runtime's own: never the stream. (Wine's WinInet stores header lines
        // that never end for as long as they come, closed handles or not; nothing outside it
        // can stop that.)
        if (c.modes != "headerflood" || t.failure.kind != timed_out) {
            EXPECT_LT(resident_kib() - before, 30 * 1024 + 1024) << c.modes;
        }
    }
}

// Millions of tiny values in a body the cap allows: refused before one is stored, within memory a
// small multiple of the body's, and a failure of its own, never the end of the program.
TEST_F(HostileReplyTest, MillionsOfTinyValuesAreRefusedWithinBoundedMemory) {
    std::string values = R"({"trans_result":[0)";
    while (values.size() < exchange_limits.body_cap - 8) values += ",0";
    values += "]}";
    const HttpReply reply{ByteBuffer(std::move(values)), std::nullopt, 200};
    const long before = peak_resident_kib();
    const Translation t = translation_from_reply(reply, "hello");
    EXPECT_EQ(t.failure.kind, FailureKind::too_large) << failure_text(t.failure).str();
    EXPECT_LT(peak_resident_kib() - before, 16 * 1024);  // the tokens alone would take 80 MiB
}

// A logon the other end asks for is never tried, not even the system's own automatic one: one
// request, and no Authorization line in it.
TEST_F(HostileReplyTest, ALogonAskedForIsNeverTried) {
    const int asked = requests_for("authenticate");
    const HttpReply reply = fetch(fault_url("authenticate"));
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(requests_for("authenticate") - asked, 1);
    EXPECT_EQ(standin_log().find("\nAuthorization:"), std::string::npos);
}

// A Content-Length that ends the reply between two entries: the first alone is no translation. (Wine's
// WinInet reads past the length, and then the whole translation is right.)
TEST_F(HostileReplyTest, AReplyCutByItsLengthIsNeverAShorterTranslation) {
    Translation t = translation_from_reply(fetch(fault_url("short=75%20hello%0D%0Aworld")), "hello\r\nworld");
    if (t.ok) {
        EXPECT_EQ(t.text, Text("你好\r\n世界"));
    } else {
        EXPECT_EQ(t.failure.kind, FailureKind::incomplete);
    }
}

TEST_F(HostileReplyTest, TheLargestReplyTheCapAllowsStillTranslates) {
    Translation t = translation_from_reply(fetch(fault_url("big=1048576")), "big");
    EXPECT_TRUE(t.ok) << failure_text(t.failure).str();
    EXPECT_EQ(t.text.size(),
              1048576u - std::string(R"({"from":"en","to":"zh","trans_result":[{"src":"big","dst":""}]})").size());
}

// Cancelled from another thread, as closing the window does, an exchange ends promptly whatever
// the other end is doing.
TEST_F(HostileReplyTest, ACancelEndsAnyExchange) {
    for (const char* modes : {"slow=10000", "trickle=400", "stall=10", "drip=1000"}) {
        CancelToken token;
        std::thread closer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            token.cancel();
        });
        HttpReply reply = http_request(fault_url(modes), token, test_limits);
        closer.join();
        EXPECT_EQ(reply.failure, FailureKind::cancelled) << modes;
    }
    // Before it starts, and after it ended: nothing to end, nothing broken.
    CancelToken early;
    early.cancel();
    EXPECT_EQ(http_request(fault_url("slow=10000"), early, exchange_limits).failure, FailureKind::cancelled);
    CancelToken late;
    EXPECT_EQ(http_request(fault_url("slow=1"), late, exchange_limits).failure, std::nullopt);
    late.cancel();
}

}  // namespace
