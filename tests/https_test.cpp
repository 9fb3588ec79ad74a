// The road to the service over TLS and through the system's proxy, on this build's own transport.
// Runs inside a network namespace (tools/standin-ns) in which both API host names are the stand-in:
// plain HTTP on 80, TLS on 443 with a test CA that only the namespace trusts, a certificate that CA
// did not sign on 8443, and a CONNECT proxy on 3128 that is the only road to port 4443.
// QUORVANE_STANDIN_LOG names the stand-in's log.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "net/http.h"
#include "reply/reply.h"
#include "advice/failure_text.h"
#include "service/translate.h"

namespace {

constexpr const char* path = "/api/trans/vip/translate";

Configuration account_at(const std::string& url) {
    return {{"20240001", "Second_Key_2", {}, {}}, {.service_url = Text(url)}};
}

std::string standin_log() {
    const char* file = std::getenv("QUORVANE_STANDIN_LOG");
    std::ifstream in(file ? file : "", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The log's entries since `from` whose first line ends so: " tls", " proxy", or a plain peer.
int entries(const std::string& log, const std::string& kind) {
    int count = 0;
    for (std::size_t at = log.find("--- "); at != std::string::npos; at = log.find("\n--- ", at + 1)) {
        const std::size_t end = log.find('\n', at + 1);
        const std::string first = log.substr(at, end - at);
        const bool tls = first.ends_with(" tls"), proxy = first.ends_with(" proxy");
        count += kind == "tls" ? tls : kind == "proxy" ? proxy : !tls && !proxy;
    }
    return count;
}

Translation translate(const std::string& url, const std::string& text = "hello") {
    return translate_text(Text(text), account_at(url), CancelToken{}, {});
}

// The system's proxy for the length of a test: the environment on Linux, the Internet options of
// the prefix on Windows.
class SystemProxy {
public:
    explicit SystemProxy(const std::string& host_port) {
#ifdef _WIN32
        RegCreateKeyExA(HKEY_CURRENT_USER, settings, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr);
        const DWORD enable = 1;
        RegSetValueExA(key_, "ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable), sizeof enable);
        RegSetValueExA(key_, "ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(host_port.c_str()),
                       static_cast<DWORD>(host_port.size() + 1));
#else
        setenv("https_proxy", ("http://" + host_port).c_str(), 1);
        setenv("http_proxy", ("http://" + host_port).c_str(), 1);
#endif
    }
    ~SystemProxy() {
#ifdef _WIN32
        RegDeleteValueA(key_, "ProxyEnable");
        RegDeleteValueA(key_, "ProxyServer");
        RegCloseKey(key_);
#else
        unsetenv("https_proxy");
        unsetenv("http_proxy");
#endif
    }
    SystemProxy(const SystemProxy&) = delete;
    SystemProxy& operator=(const SystemProxy&) = delete;

private:
#ifdef _WIN32
    static constexpr const char* settings = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
    HKEY key_ = nullptr;
#endif
};

class HttpsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(std::getenv("QUORVANE_STANDIN_LOG"), nullptr) << "run through ctest"; }
};

TEST_F(HttpsTest, TheDefaultGoesOverTlsAndNothingInTheClear) {
    const std::size_t logged = standin_log().size();
    const Translation t = translate_text("hello", account_at(std::string(default_service_url)), CancelToken{}, {});
    ASSERT_TRUE(t.ok) << failure_text(t.failure).str();
    EXPECT_EQ(t.text, Text("\xC4\xE3\xBA\xC3"));  // 你好
    const std::string sent = standin_log().substr(logged);
    EXPECT_EQ(entries(sent, "tls"), 1) << sent;
    EXPECT_EQ(entries(sent, "plain"), 0) << sent;
    EXPECT_NE(sent.find("Host: fanyi-api.baidu.com\n"), std::string::npos) << sent;
    EXPECT_NE(sent.find("Referer: https://fanyi-api.baidu.com/api/trans/vip/translate?appid=20240001&"),
              std::string::npos)
        << sent;
}

TEST_F(HttpsTest, PlainHttpOnlyWhenTheUrlSaysSo) {
    const std::size_t logged = standin_log().size();
    const Translation t = translate(std::string("http://api.fanyi.baidu.com") + path);
    ASSERT_TRUE(t.ok) << failure_text(t.failure).str();
    const std::string sent = standin_log().substr(logged);
    EXPECT_EQ(entries(sent, "plain"), 1) << sent;
    EXPECT_EQ(entries(sent, "tls"), 0) << sent;
}

TEST_F(HttpsTest, ACertificateTheSystemDoesNotTrustIsAFailureOfItsOwn) {
    const std::size_t logged = standin_log().size();
    const Translation t = translate(std::string("https://fanyi-api.baidu.com:8443") + path);
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.text, Text());
    EXPECT_EQ(t.failure.kind, FailureKind::certificate) << failure_text(t.failure).str();
    // The text never went: the handshake was given up. The stand-in logs the connection a moment
    // after the client left; wait for it so that it does not land in the next test's share.
    std::string sent = standin_log().substr(logged);
    for (int i = 0; i < 100 && entries(sent, "tls") == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        sent = standin_log().substr(logged);
    }
    EXPECT_EQ(sent.find("query: "), std::string::npos) << sent;
}

TEST_F(HttpsTest, TheSystemsProxyIsTheRoadWhenItIsTheOnlyOne) {
    const std::string unreachable = std::string("https://fanyi-api.baidu.com:4443") + path;  // nothing listens
    EXPECT_EQ(translate(unreachable).failure.kind, FailureKind::cannot_connect);
    {
        const SystemProxy proxy("127.0.0.1:3128");
        const std::size_t logged = standin_log().size();
        const Translation t = translate(unreachable);
        ASSERT_TRUE(t.ok) << failure_text(t.failure).str();
        EXPECT_EQ(t.text, Text("\xC4\xE3\xBA\xC3"));
        const std::string sent = standin_log().substr(logged);
        EXPECT_NE(sent.find(" proxy\nCONNECT fanyi-api.baidu.com:4443 HTTP/1."), std::string::npos) << sent;
        EXPECT_EQ(entries(sent, "tls"), 1) << sent;
    }
    {
        const SystemProxy down("127.0.0.1:3129");  // nothing listens
        EXPECT_EQ(translate(unreachable).failure.kind, FailureKind::proxy);
    }
    {
        // Plain HTTP goes to the proxy as a request of its own, which it refuses with 407: the
        // proxy's failure, not the service's.
        const SystemProxy asking("127.0.0.1:3128");
        const Translation t = translate(std::string("http://api.fanyi.baidu.com") + path);
        EXPECT_EQ(t.failure.kind, FailureKind::proxy) << failure_text(t.failure).str();
    }
}

// The bounded exchange holds over TLS: the cap, the deadline, no redirect, a cancel.
TEST_F(HttpsTest, HostileRepliesOverTlsEndAsOverPlainHttp) {
    constexpr HttpLimits limits{
        .inactivity_ms = exchange_limits.inactivity_ms, .deadline_ms = 3000, .body_cap = 1u << 20};
    auto url = [](const std::string& modes) {
        return Text(std::string("https://fanyi-api.baidu.com") + path +
                    "?appid=20240001&q=fault:" + modes + "&from=auto&to=zh&salt=32768&sign=");
    };
    // The endless reply gets a long deadline, so that only the cap can end it, however busy the machine.
    constexpr HttpLimits capped{
        .inactivity_ms = exchange_limits.inactivity_ms, .deadline_ms = 30000, .body_cap = 1u << 20};
    struct Case {
        std::string modes;
        HttpLimits limits;
        FailureKind kind;
    } cases[] = {
        {"endless", capped, FailureKind::too_large},
        {"trickle=400", limits, FailureKind::timed_out},
        {"redirect", limits, FailureKind::redirected},
    };
    for (const auto& c : cases) {
        const Translation t = translation_from_reply(http_request(url(c.modes), CancelToken{}, c.limits), "");
        EXPECT_FALSE(t.ok) << c.modes;
        EXPECT_EQ(t.failure.kind, c.kind) << c.modes << ": " << failure_text(t.failure).str();
    }
    CancelToken token;
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        token.cancel();
    });
    const HttpReply reply = http_request(url("slow=10000"), token, limits);
    closer.join();
    EXPECT_EQ(reply.failure, FailureKind::cancelled);
}

}  // namespace
