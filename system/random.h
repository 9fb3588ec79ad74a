// The salt's random draws: a small generator of our own, seeded from the millisecond clock.
#pragma once

#include <cstdint>

// Seeds this thread's generator afresh; two seedings in one millisecond still differ.
void seed_random();

// A draw from min to max, both included (negative bounds read as 0).
std::int32_t random_int(std::int32_t min, std::int32_t max);
