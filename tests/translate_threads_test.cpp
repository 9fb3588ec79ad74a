// Translations in a row, each on a worker of its own as the window starts them, every tenth
// cancelled mid-flight as closing the window does: for the sanitizers (ThreadSanitizer on the
// worker, the token, the exchange and the posting back; AddressSanitizer everywhere). This thread
// plays the window's: posted calls queue here and run here.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "service/signing.h"
#include "service/translate.h"
#include "tests/standin.h"
#include "ui/worker.h"

namespace {

std::mutex queue_mutex;
std::condition_variable queued;
std::deque<std::function<void()>> posted;

// Runs the next posted call, waiting for it.
void run_next_posted() {
    std::function<void()> call;
    {
        std::unique_lock lock(queue_mutex);
        queued.wait(lock, [] { return !posted.empty(); });
        call = std::move(posted.front());
        posted.pop_front();
    }
    call();
}

TEST(TranslateThreadsTest, TwoHundredWorkersEveryTenthCancelled) {
    ASSERT_NE(stand_in().port, 0) << "run through ctest: it starts the stand-in service";
    int translated = 0, cancelled = 0;
    for (int i = 0; i < 200; ++i) {
        const bool cancel = i % 10 == 9;
        // Held back by the stand-in when it is to be cancelled.
        const Text url = cancel ? fault_url("slow=2000") : redirected_to_stand_in(signed_url("hello"));
        const auto token = start_worker([&, url](const CancelToken& token) {
            Translation t = translation_from_reply(http_request(url, token, exchange_limits), "hello");
            post_to_window([&, t] {
                if (t.ok && t.text == Text("你好")) ++translated;
                if (t.cancelled()) ++cancelled;
            });
        });
        if (cancel) {
            std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 * 20));
            // The close: the window cancels its worker, which ends within 0.5 s, or the process ends with 3.
            token->cancel();
            ASSERT_EQ(end_workers(3), 3);
        }
        run_next_posted();
    }
    EXPECT_EQ(translated, 180);
    EXPECT_EQ(cancelled, 20);
}

}  // namespace

void prepare_posting() {}

void post_to_window(std::function<void()> call) {
    std::lock_guard lock(queue_mutex);
    posted.push_back(std::move(call));
    queued.notify_one();
}
