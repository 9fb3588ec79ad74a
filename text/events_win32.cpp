// Windows: the system tick count and the thread's message queue.
#include <windows.h>

#include "text/events.h"

namespace {

void (*events_observer)() = nullptr;

// Dispatches what is queued; false when a quit request is next, which stays queued for the main
// message loop.
bool run_queued_messages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) return false;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

}  // namespace

std::int32_t uptime_ms() { return static_cast<std::int32_t>(GetTickCount()); }

void process_events() {
    if (events_observer) events_observer();
    run_queued_messages();
}

void observe_process_events(void (*observer)()) { events_observer = observer; }
