// Linux: a monotonic clock, the Qt event loop's pending events, and a nested QEventLoop that the
// worker ends through a queued call.
#include "text/events.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>

namespace {
void (*events_observer)() = nullptr;
}

std::int32_t uptime_ms() {
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms.count()));
}

void process_events() {
    if (events_observer) events_observer();
    // No application object, no window: nothing can be pending.
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void observe_process_events(void (*observer)()) { events_observer = observer; }

bool wait_for_worker(const std::function<void()>& work, const std::function<void()>& abandon) {
    // No application object: no events to run meanwhile, only the work.
    if (!QCoreApplication::instance()) {
        std::thread(work).join();
        return true;
    }
    QEventLoop loop;
    std::mutex mutex;
    bool done = false;
    QEventLoop* waiting = &loop;  // cleared before the loop goes, so no call is posted to it after
    std::thread worker;
    try {
        worker = std::thread([&] {
            work();
            std::lock_guard lock(mutex);
            done = true;
            if (waiting) QMetaObject::invokeMethod(waiting, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {  // no thread to be had: the work alone, as a plain call
        work();
        return true;
    }
    // Ends on the worker's call, or when the application quits: that ends every loop, and a loop
    // started after it returns at once.
    loop.exec();
    bool finished;
    {
        std::lock_guard lock(mutex);
        waiting = nullptr;
        finished = done;
    }
    if (!finished) abandon();
    worker.join();
    return finished;
}
