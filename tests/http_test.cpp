#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "net/http.h"
#include "system/md5.h"
#include "net/url.h"
#include "tests/standin.h"
#include "system/clock.h"

namespace {

class HttpTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(stand_in().port, 0) << "no standin.port here: run through ctest, or start "
                                         "tools/standin.py --port-file standin.port in this directory";
    }
};

// The body the stand-in sends for fault mode big=size.
std::string big_body(std::size_t size) {
    // The loop adds one cycling digit at a time until prefix plus tail reach size, so the result
    // has exactly size bytes whenever size is at least the prefix and tail together.
    std::string body = "{\"from\":\"en\",\"to\":\"zh\",\"trans_result\":[{\"src\":\"big\",\"dst\":\"";
    const std::string tail = "\"}]}";
    for (int digit = 0; body.size() + tail.size() < size; digit = (digit + 1) % 10) body += char('0' + digit);
    return body + tail;
}

int count_lines_starting(const std::string& head, const std::string& name) {
    int count = 0;
    // Only occurrences after a CRLF count, so the request line at the very start is never matched;
    // searching from at + 2 moves past the CRLF just found.
    for (auto at = head.find("\r\n" + name); at != std::string::npos; at = head.find("\r\n" + name, at + 2)) ++count;
    return count;
}

TEST_F(HttpTest, RequestAsTheServiceReceivesIt) {
    Text url = fault_url("echo");
    HttpReply reply = http_get(url);

    ASSERT_EQ(reply.failure, std::nullopt);
    EXPECT_EQ(reply.status, 200);
    const std::string& head = std::string(reply.body.view());
    EXPECT_EQ(head.substr(0, head.find("\r\n")), "GET " + url_path(url).str() + " HTTP/1.1");
    EXPECT_NE(head.find("\r\n" + extra_header_block(url).str()), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n"), std::string::npos)
        << head;
    EXPECT_NE(head.find("\r\nHost: 127.0.0.1:" + std::to_string(stand_in().port) + "\r\n"), std::string::npos) << head;
    // Each of these header lines appears exactly once, so none is added twice on top of the
    // library's defaults.
    for (const char* name : {"Accept:", "Referer:", "Accept-Language:", "User-Agent:", "Host:"})
        EXPECT_EQ(count_lines_starting(head, name), 1) << name << "\n" << head;
    // The head ends with the blank line that closes it, and nothing follows.
    EXPECT_EQ(head.substr(head.size() - 4), "\r\n\r\n");
}

TEST_F(HttpTest, BodyIsReturnedWholeZeroBytesIncluded) {
    const std::string big = big_body(1500);
    struct Case {
        std::string modes;
        int status;
        std::string body;
    } cases[] = {
        {"big=1500", 200, big},  // three reads of 512 and a short one
        {"big=1500,chunked=7", 200, big},
        {"big=1500,chunked=512", 200, big},
        {"big=2097152", 200, big_body(2097152)},
        {"big=700,drip=1", 200, big_body(700)},
        {"empty", 200, ""},
        {"big=1500,zero=4", 200, big.substr(0, 4) + '\0' + big.substr(4)},
        {"big=1500,zero=0", 200, '\0' + big},
        {"big=1500,zero=600", 200, big.substr(0, 600) + '\0' + big.substr(600)},
        {"404", 404, "<html><body>404 Not Found</body></html>"},
        {"500", 500, "<html><body>500 Internal Server Error</body></html>"},
    };
    for (const auto& c : cases) {
        HttpReply reply = http_get(fault_url(c.modes));
        // A 404 or a 500 is no failure: failure stays empty and the status carries it, with the
        // error page as the body.
        EXPECT_EQ(reply.failure, std::nullopt) << c.modes;
        EXPECT_EQ(reply.status, c.status) << c.modes;
        // The size is checked on its own, so that a body with zero bytes fails with a clear length
        // rather than only a string mismatch.
        EXPECT_EQ(reply.body.size(), c.body.size()) << c.modes;
        EXPECT_TRUE(std::string(reply.body.view()) == c.body) << c.modes;
    }
}

TEST_F(HttpTest, BrokenConnectionKeepsWhatWasRead) {
    const std::string big = big_body(1500);
    struct Case {
        std::string modes;
        std::string body;
    } cases[] = {
        {"big=1500,drop=700", big.substr(0, 700)},              // reset by the peer
        {"big=1500,cut=700", big.substr(0, 700)},               // closed short of its Content-Length
        {"big=1500,chunked=100,drop=530", big.substr(0, 500)},  // five whole chunks of 106 bytes on the wire
    };
    for (const auto& c : cases) {
        HttpReply reply = http_get(fault_url(c.modes));
        EXPECT_EQ(reply.failure, FailureKind::dropped) << c.modes;
        EXPECT_EQ(reply.status, 200) << c.modes;
        // In the chunked case, each chunk is 100 data bytes, a four-byte size line "64\r\n" and a
        // closing CRLF, 106 bytes in all; dropping at 530 leaves five whole chunks, 500 bytes.
        EXPECT_TRUE(std::string(reply.body.view()) == c.body) << c.modes << ": " << reply.body.size() << " bytes";
    }
}

TEST_F(HttpTest, RefusedConnectionGivesNothingAtOnce) {
    std::int32_t start = uptime_ms();
    HttpReply reply = http_get(service_url("q=x", stand_in().refused_port));
    // The elapsed time is measured with uptime_ms.
    EXPECT_LT(uptime_ms() - start, 10000);  // far below the 18 s time-out
    EXPECT_EQ(reply.failure, FailureKind::cannot_connect);
    // Status 0 and an empty body: nothing at all came back.
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(reply.body.empty());
}

// Waits out the 18 s time-out. WinInet under Wine may report the silent connection as broken
// rather than timed out, so only "not completed" is common ground.
TEST_F(HttpTest, SilentServiceIsGivenUpWithWhatWasRead) {
    HttpReply reply = http_get(fault_url("big=1500,stall=700"));
    EXPECT_NE(reply.failure, std::nullopt);
    // The connection was made and bytes were read, so the failure is anything but cannot_connect.
    EXPECT_NE(reply.failure, FailureKind::cannot_connect);
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(std::string(reply.body.view()) == big_body(1500).substr(0, 700)) << reply.body.size() << " bytes";
}

// The stand-in's own contract, which the translate tests build on.
TEST_F(HttpTest, StandInAnswersLikeTheService) {
    auto signed_query = [](const std::string& appid, const std::string& q_utf8, const std::string& q_encoded) {
        Text sign = md5_hex(ByteBuffer(appid + q_utf8 + "32768" + "Hq7ZrW2mTfo9YcNp_Lx3"));
        return "appid=" + appid + "&q=" + q_encoded + "&from=auto&to=zh&salt=32768&sign=" + sign.str();
    };
    struct Case {
        std::string query, body;
    } cases[] = {
        {signed_query("52718364950127384", "hello", "%68%65%6C%6C%6F"),
         R"({"from":"en","to":"zh","trans_result":[{"src":"hello","dst":"\u4f60\u597d"}]})"},
        {signed_query("52718364950127384", "\xE4\xBD\xA0\xE5\xA5\xBD\r\nand/or", "%E4%BD%A0%E5%A5%BD%0D%0Aand%2For"),
         R"({"from":"zh","to":"zh","trans_result":[{"src":"\u4f60\u597d","dst":"Hello"},)"
         R"({"src":"and\/or","dst":"\u548c\/\u6216"}]})"},
        {signed_query("52718364950127384", "hello", "%68%65%6C%6C%6F") + "0",
         R"({"error_code":"54001","error_msg":"Invalid Sign"})"},
        {signed_query("12345", "hello", "%68%65%6C%6C%6F"),
         R"({"error_code":"52003","error_msg":"UNAUTHORIZED USER"})"},
        {signed_query("52718364950127384", "", ""), R"({"error_code":"54000","error_msg":"PARAM_FROM_TO_OR_Q_EMPTY"})"},
    };
    // The cases are a plain query, a multi-line one whose q is percent-encoded, a sign spoilt by
    // an appended "0", an unknown appid, and an empty q, each with its own error code.
    for (const auto& c : cases) {
        HttpReply reply = http_get(service_url(c.query));
        EXPECT_EQ(reply.failure, std::nullopt) << c.query;
        EXPECT_EQ(reply.body.view(), c.body) << c.query;
    }
}

}  // namespace
