// Linux: flock on the lock file, tried again every 2 ms. Each FileLock opens the file itself, so
// two threads of one process exclude each other as two processes do.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "account/account_file.h"
#include "system/clock.h"
#include "usage/file_lock.h"

FileLock::FileLock(const std::string& path, std::uint32_t wait_ms, bool make) {
    // Never blocking on open: something other than a file in its place must not hold the worker.
    const int flags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (make ? O_CREAT : 0);
    int fd = open(path.c_str(), flags, 0600);
    if (fd < 0 && errno == ENOENT && make && make_folder_for(path)) fd = open(path.c_str(), flags, 0600);
    if (fd < 0) return;
    handle_ = fd;
    const std::int32_t start = uptime_ms();
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        // Unsigned: the millisecond clock may wrap meanwhile.
        if (static_cast<std::uint32_t>(uptime_ms()) - static_cast<std::uint32_t>(start) >= wait_ms) return;
        usleep(2000);
    }
}

FileLock::~FileLock() {
    if (handle_ >= 0) close(static_cast<int>(handle_));  // lets go of the lock too
}
