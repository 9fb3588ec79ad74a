// The millisecond clock, the event pump, and waiting for a worker while the window lives.
#pragma once

#include <cstdint>
#include <functional>

// Milliseconds since an arbitrary start, as a wrapping signed 32-bit value.
std::int32_t uptime_ms();

// Runs the window events already waiting, then returns without waiting; a quit request stays queued.
void process_events();

// Tests watch the pump through this; nullptr stops watching.
void observe_process_events(void (*observer)());

// Runs `work` on a worker thread while this thread goes on running the window's events, asleep
// between them: it wakes for an event or for the end of the work, never on a timer. True once the
// work has ended. When the program is asked to quit first, `abandon` is called here, and must make
// the work end promptly; the worker is then joined and the result is false. A quit request stays
// queued, so every wait after it ends the same way at once.
bool wait_for_worker(const std::function<void()>& work, const std::function<void()>& abandon);

// Lets `ms` milliseconds pass with the window's events running; false, at once, when the program
// is asked to quit meanwhile.
bool pause_with_events(std::int32_t ms);
