// One writer at a time across copies of the program and their threads: an exclusive lock on a
// small file of its own (the platform part: file_lock_posix.cpp, file_lock_win32.cpp). The system
// lets go of it when the process ends, however it ends, so a crash never leaves it held.
#pragma once

#include <cstdint>
#include <string>

class FileLock {
public:
    // Waits up to `wait_ms` for the lock. A writer makes the lock file and its folders when missing;
    // a reader (make false) leaves them be: where none was ever made, there is nothing to lock.
    FileLock(const std::string& path, std::uint32_t wait_ms, bool make = true);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    std::intptr_t handle_ = -1;  // a descriptor, or a HANDLE
    bool held_ = false;  // false when the lock could not be had in time, or the file not be made
};
