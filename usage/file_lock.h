// One writer at a time across copies of the program and their threads: an exclusive lock on a
// small file of its own (the platform part: file_lock_posix.cpp, file_lock_win32.cpp). The system
// lets go of it when the process ends, however it ends, so a crash never leaves it held.
#pragma once

#include <cstdint>
#include <string>

class FileLock {
public:
    // held: ours. busy: another copy (or thread) held it all of `wait_ms`. none: there is no lock
    // to be had here (no file can be made, something else stands at the path, a link, another
    // user's file, a file system without locks), so waiting would not help.
    enum class State { held, busy, none };

    // Makes the lock file and its folders when missing (owner-only), never through a link at the
    // path, and waits up to `wait_ms` while another holds it.
    FileLock(const std::string& path, std::uint32_t wait_ms);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }

private:
    std::intptr_t handle_ = -1;  // a descriptor, or a HANDLE
    State state_ = State::none;
};
