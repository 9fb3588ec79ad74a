#include "ui/worker.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// How many workers are still running.
struct Running {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;
};

Running& running() {
    static Running* const r = new Running;  // never destroyed: a worker may outlive main
    return *r;
}

}  // namespace

std::shared_ptr<CancelToken> start_worker(std::function<void(const CancelToken&)> work) {
    prepare_posting();
    Running& r = running();
    auto token = std::make_shared<CancelToken>();
    {
        std::lock_guard lock(r.mutex);
        ++r.count;
    }
    auto run = [&r, token, work = std::move(work)] {
        work(*token);
        std::lock_guard lock(r.mutex);
        --r.count;
        r.ended.notify_all();
    };
    try {
        // Detached: a worker stuck in a call the system does not end must not hold up the exit.
        std::thread(run).detach();
    } catch (const std::system_error&) {
        run();
    }
    return token;
}

int end_workers(int exit_code) {
    Running& r = running();
    std::unique_lock lock(r.mutex);
    if (!r.ended.wait_for(lock, std::chrono::milliseconds(500), [&] { return r.count == 0; })) std::_Exit(exit_code);
    return exit_code;
}
