// Linux: flock on the lock file, tried again every 2 ms. Each FileLock opens the file itself, so
// two threads of one process exclude each other as two processes do.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/private_file.h"
#include "system/clock.h"
#include "usage/file_lock.h"

FileLock::FileLock(const std::string& path, std::uint32_t wait_ms) {
    // Never through a link (one planted there would have us make its target), never blocking on
    // open: something other than a file in its place must not hold the worker.
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0 && errno == ENOENT && make_folder_for(path)) fd = open(path.c_str(), flags, 0600);
    if (fd < 0) return;
    handle_ = fd;
    // Another user's file is not ours to lock: its owner could hold it for as long as they like.
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) return;
    const std::int32_t start = uptime_ms();
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            state_ = State::held;
            return;
        }
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return;  // no locks on this file system
        state_ = State::busy;
        if (ms_since(start) >= wait_ms) return;
        usleep(2000);
    }
}

FileLock::~FileLock() {
    if (handle_ >= 0) close(static_cast<int>(handle_));  // lets go of the lock too
}
