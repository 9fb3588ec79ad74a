// Translations in a row, each exchange on its worker, some abandoned mid-flight from another
// thread as closing the window does: for the sanitizers (ThreadSanitizer on the client layer,
// AddressSanitizer everywhere), and a check that an abandoned exchange leaves nothing behind.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/http.h"
#include "client/signing.h"
#include "client/translate.h"
#include "tests/standin.h"

namespace {

TEST(TranslateThreadsTest, TwoHundredInARowSomeAbandonedMidFlight) {
    ASSERT_NE(stand_in().port, 0) << "run through ctest: it starts the stand-in service";
    int abandoned = 0;
    for (int i = 0; i < 200; ++i) {
        if (i % 10 == 9) {
            // Ended from outside while the stand-in holds the reply back.
            HttpExchange exchange;
            std::thread closer([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 * 20));
                exchange.abandon();
            });
            HttpReply reply = exchange.run(fault_url("slow=2000"));
            closer.join();
            EXPECT_EQ(reply.outcome, HttpOutcome::abandoned) << i;
            abandoned += reply.outcome == HttpOutcome::abandoned;
            continue;
        }
        Translation t = translation_from_reply(http_request(redirected_to_stand_in(build_signed_url("hello"))));
        ASSERT_TRUE(t.ok) << i << ": " << t.reason.str();
        EXPECT_EQ(t.text, Text("你好"));
    }
    EXPECT_EQ(abandoned, 20);
}

}  // namespace
