#include "usage/usage_file.h"

#include <chrono>
#include <thread>

#include "system/clock.h"
#include "system/private_file.h"
#include "usage/file_lock.h"

namespace {

constexpr std::size_t file_limit = 64 * 1024;  // two months of a few APP IDs take a few hundred bytes

std::string lock_file(const std::string& path) { return path + ".lock"; }

// The change, with the lock held or with no lock to be had.
bool change_now(const std::string& path, const std::function<std::string(std::string_view record)>& change) {
    std::string record;
    // What could not be read may be a month of counting: it is left as it is. A record too large
    // to be one starts anew.
    if (read_small_file(path, file_limit, record) == FileRead::unreadable) return false;
    const std::string changed = change(record);
    // A scanner or indexer may hold the file open a moment, which fails a replace on Windows.
    for (int attempt = 1;; ++attempt) {
        if (write_small_file(path, changed)) return true;
        if (attempt == 3) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

std::string read_usage_file(const std::string& path) {
    std::string record;
    read_small_file(path, file_limit, record);
    return record;
}

bool change_usage_file(const std::string& path, const std::function<std::string(std::string_view record)>& change,
                       LockWait wait) {
    const std::int32_t start = uptime_ms();
    std::string seen;
    // Tried at once, then a while at a time. Copies counting at once (flock and LockFileEx are not
    // fair, so one may have many turns in a row) each write the record in their turn: while it
    // changes the lock is moving and worth waiting for.
    for (std::uint32_t slice = 0;; slice = wait.patience_ms) {
        const FileLock lock(lock_file(path), slice);
        // Without a lock to be had (a file system without locks, a link or another user's file in
        // its place), written all the same: a count lost to a rare race is better than none.
        if (lock.state() != FileLock::State::busy) return change_now(path, change);
        // The record as it stands: whether the copy holding the lock is getting on with it.
        std::string now = read_usage_file(path);
        const std::uint32_t waited = ms_since(start);
        if ((slice > 0 && now == seen) || waited >= wait.most_ms) return false;
        seen = std::move(now);
    }
}

std::string usage_file_kept(const std::string& usage_file, const std::string& per_user) {
    const std::size_t slash = usage_file.find_last_of("/\\");
    if (slash == std::string::npos || per_user.empty()) return usage_file;
    // The per-user folder is the user's own: asked about only when the record would go elsewhere.
    if (per_user == usage_file || files_can_be_made_in(usage_file.substr(0, slash + 1))) return usage_file;
    return per_user;
}
