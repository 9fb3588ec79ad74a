// Closing while the service's name is still being looked up, with a resolver that never answers:
// the exchange must end at the cancel, not when the lookup gives up, or the close ends in _Exit
// and skips the clean-up. Run inside tests/dns_stall_test.sh's namespace, which names the file
// its resolver marks once the query has come in (QUORVANE_DNS_ASKED).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "net/http.h"
#include "ui/worker.h"

TEST(DnsStallTest, ACloseDuringTheLookupEndsTheExchangeAtOnce) {
    const char* asked = std::getenv("QUORVANE_DNS_ASKED");
    ASSERT_NE(asked, nullptr) << "run through tests/dns_stall_test.sh";
    std::optional<FailureKind> failure;
    const auto token = start_worker([&](const CancelToken& token) {
        failure = http_request("https://fanyi-api.baidu.com/api/trans/vip/translate?q=x", token,
                               {.inactivity_ms = 18000, .deadline_ms = 60000, .body_cap = 8u << 20})
                      .failure;
    });
    // Until the resolver has the query: the lookup is then under way and will never end.
    while (!std::filesystem::exists(asked)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The close: the window cancels its worker, which ends within 0.5 s, or the process ends with 3.
    token->cancel();
    ASSERT_EQ(end_workers(3), 3);
    EXPECT_EQ(failure, FailureKind::cancelled);
}

void prepare_posting() {}
void post_to_window(std::function<void()>) {}
