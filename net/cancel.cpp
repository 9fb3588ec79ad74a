/*
 * Keeps a cancel flag under one mutex: cancel sets it once, calls the one wake a living Watch
 * registered, and wakes every pause.
 */
#include "net/cancel.h"

#include <chrono>

void CancelToken::cancel() {
    std::lock_guard lock(mutex_);
    if (cancelled_) return;
    cancelled_ = true;
    // Called under the lock, so a Watch's destructor cannot run while its wake does.
    if (wake_) (*wake_)();
    woken_.notify_all();
}

bool CancelToken::cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

bool CancelToken::pause(std::uint32_t ms) const {
    std::unique_lock lock(mutex_);
    // The predicate holds only when cancelled, so this returns false on a cancel and true once the
    // full time passes.
    return !woken_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return cancelled_; });
}

CancelToken::Watch::Watch(const CancelToken& token, std::function<void()> wake) : token_(token), wake_(std::move(wake)) {
    std::lock_guard lock(token_.mutex_);
    if (token_.cancelled_)
        wake_();
    else
        token_.wake_ = &wake_;
}

CancelToken::Watch::~Watch() {
    std::lock_guard lock(token_.mutex_);
    if (token_.wake_ == &wake_) token_.wake_ = nullptr;
}
