#include "ui/worker.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// The workers still running, by their tokens.
struct Running {
    std::mutex mutex;
    std::condition_variable ended;
    std::list<std::shared_ptr<CancelToken>> tokens;
};

Running& running() {
    static Running* const r = new Running;  // never destroyed: a worker may outlive main
    return *r;
}

}  // namespace

void start_worker(std::function<void(const CancelToken&)> work) {
    prepare_posting();
    Running& r = running();
    auto token = std::make_shared<CancelToken>();
    std::list<std::shared_ptr<CancelToken>>::iterator entry;
    {
        std::lock_guard lock(r.mutex);
        entry = r.tokens.insert(r.tokens.end(), token);
    }
    auto run = [&r, token, entry, work = std::move(work)] {
        work(*token);
        std::lock_guard lock(r.mutex);
        r.tokens.erase(entry);
        r.ended.notify_all();
    };
    try {
        // Detached: a worker stuck in a call the system does not end must not hold up the exit.
        std::thread(run).detach();
    } catch (const std::system_error&) {
        run();
    }
}

int end_workers(int exit_code) {
    Running& r = running();
    std::unique_lock lock(r.mutex);
    for (const auto& token : r.tokens) token->cancel();
    if (!r.ended.wait_for(lock, std::chrono::milliseconds(500), [&] { return r.tokens.empty(); }))
        std::_Exit(exit_code);
    return exit_code;
}
