#include "usage/usage_file.h"

#include <chrono>
#include <thread>

#include "account/account_file.h"
#include "usage/file_lock.h"

namespace {

constexpr std::size_t file_limit = 64 * 1024;  // two months of a few APP IDs take a few hundred bytes
// Another copy holds the lock for one read and one write, a few milliseconds, and may take it again
// at once: a writer waits long enough to have its turn. A reader that waits longer reads what is
// there, since each write replaces the file whole.
constexpr std::uint32_t change_wait_ms = 5000, read_wait_ms = 200;

std::string lock_file(const std::string& path) { return path + ".lock"; }

std::string read_locked(const std::string& path) {
    std::string contents;
    return read_small_file(path, file_limit, contents) == FileRead::read ? contents : std::string();
}

}  // namespace

std::string read_usage_file(const std::string& path) {
    // Under the lock too: on Windows a reader's open file would fail a writer's replacing it. Only
    // counting makes the file and its folder; a look at the count never does.
    const FileLock lock(lock_file(path), read_wait_ms, false);
    return read_locked(path);
}

bool change_usage_file(const std::string& path, const std::function<std::string(std::string_view record)>& change) {
    // Without the lock in time (a copy stuck, a file system without locks), written all the same:
    // a count lost to a rare race is better than none.
    const FileLock lock(lock_file(path), change_wait_ms);
    const std::string changed = change(read_locked(path));
    // A scanner or indexer may hold the file open a moment, which fails a replace on Windows.
    for (int attempt = 1;; ++attempt) {
        if (write_small_file(path, changed)) return true;
        if (attempt == 3) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
