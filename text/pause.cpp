// A pause is a worker that sleeps: the same wait as an exchange, and the same abandon.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "text/events.h"

bool pause_with_events(std::int32_t ms) {
    std::mutex mutex;
    std::condition_variable woken;
    bool abandoned = false;
    return wait_for_worker(
        [&] {
            std::unique_lock lock(mutex);
            woken.wait_for(lock, std::chrono::milliseconds(ms), [&] { return abandoned; });
        },
        [&] {
            std::lock_guard lock(mutex);
            abandoned = true;
            woken.notify_one();
        });
}
