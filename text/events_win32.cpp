// Windows: the system tick count, the thread's message queue, and MsgWaitForMultipleObjectsEx on
// the worker's end and the queue together.
#include <windows.h>

#include <system_error>
#include <thread>

#include "text/events.h"

namespace {

void (*events_observer)() = nullptr;

// Dispatches what is queued; false when a quit request is next, which stays queued for the main
// message loop.
bool run_queued_messages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) return false;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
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

bool wait_for_worker(const std::function<void()>& work, const std::function<void()>& abandon) {
    HANDLE ended = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!ended) {  // no event to wait on: the work alone, as a plain call
        work();
        return true;
    }
    std::thread worker;
    try {
        worker = std::thread([&] {
            work();
            SetEvent(ended);
        });
    } catch (const std::system_error&) {  // no thread to be had: the work alone, as a plain call
        CloseHandle(ended);
        work();
        return true;
    }
    bool finished = false;
    for (;;) {
        // MWMO_INPUTAVAILABLE: messages already seen but still queued wake it too.
        const DWORD woken = MsgWaitForMultipleObjectsEx(1, &ended, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0) {
            finished = true;
            break;
        }
        if (woken != WAIT_OBJECT_0 + 1 || !run_queued_messages()) break;
    }
    if (!finished) {
        // The work may have ended while the quit was seen.
        finished = WaitForSingleObject(ended, 0) == WAIT_OBJECT_0;
        if (!finished) abandon();
    }
    worker.join();
    CloseHandle(ended);
    return finished;
}
