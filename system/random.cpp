/*
 * A per-thread linear congruential generator: seed_random sets this thread's state from the uptime
 * clock plus a shared counter, and random_int maps each 15-bit draw onto a range; an unseeded
 * thread starts from state 0.
 */
#include "system/random.h"

#include <atomic>
#include <utility>

#include "system/clock.h"

namespace {
thread_local std::uint32_t state = 0;
std::atomic<std::uint32_t> seed_counter{0};  // keeps two seedings in one millisecond apart

std::int32_t draw() {
    state = state * 214013u + 2531011u;
    return static_cast<std::int32_t>((state >> 16) & 0x7FFF);
}
}  // namespace

void seed_random() {
    std::uint32_t seed = static_cast<std::uint32_t>(uptime_ms()) + seed_counter.load();
    seed_counter += (seed & 0xFF) + 100;
    state = seed;
}

std::int32_t random_int(std::int32_t min, std::int32_t max) {
    std::int32_t lo = min < 0 ? 0 : min, hi = max < 0 ? 0 : max;
    if (lo > hi) std::swap(lo, hi);
    if (lo == hi) return lo;
    // The draw is reduced modulo the width, so random_int(3, 5) gives 3 + draw() % 3, one of 3 to
    // 5.
    return lo + static_cast<std::int32_t>(draw() % (std::int64_t(hi) - lo + 1));
}
