// One translation's way to be ended early from another thread: the window closing.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class CancelToken {
public:
    CancelToken() = default;
    CancelToken(const CancelToken&) = delete;
    CancelToken& operator=(const CancelToken&) = delete;

    // Any thread, any number of times; wakes the pause and the exchange waiting on the token.
    void cancel();
    bool cancelled() const;

    // Lets `ms` milliseconds pass; false, at once, when the token is or gets cancelled.
    bool pause(std::uint32_t ms) const;

    // While a Watch lives, a cancel calls its `wake` (at once when the token is already
    // cancelled), on the cancelling thread and never after the Watch has gone. `wake` must not block.
    class Watch {
    public:
        Watch(const CancelToken& token, std::function<void()> wake);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        const CancelToken& token_;
        std::function<void()> wake_;
    };

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable woken_;
    mutable const std::function<void()>* wake_ = nullptr;  // the one exchange watching
    bool cancelled_ = false;
};
