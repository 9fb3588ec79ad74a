// Windows: the thread's message queue.
#include <windows.h>

#include "ui/events.h"

void process_events() {
    // Dispatches what is queued; a quit request that comes next stays queued for the main loop.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT) return;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}
