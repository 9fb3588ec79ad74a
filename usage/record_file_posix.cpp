// Linux: the record read as read_small_file reads the account file, but a file too large told from
// one that could not be read.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "usage/record_file.h"

RecordRead read_record_file(const std::string& path, std::size_t limit, std::string& contents) {
    // Non-blocking: a FIFO in its place must not hold the window waiting for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? RecordRead::absent : RecordRead::failed;
    RecordRead result = RecordRead::failed;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        contents.resize(limit + 1);
        std::size_t have = 0;
        for (;;) {
            const ssize_t got = read(fd, contents.data() + have, contents.size() - have);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) break;
            have += static_cast<std::size_t>(got);
            if (got == 0 || have == contents.size()) {
                result = RecordRead::read;
                break;
            }
        }
        contents.resize(have);
    }
    close(fd);
    return result;
}

bool files_can_be_made_in(const std::string& folder) {
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 || errno == ENOENT;
}
