// POSIX: modes 0600 and 0700, a write renamed over the old file, a FIFO or a device never waited on.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "system/private_file.h"
#include "system/read_within.h"

// check_owner is for Windows: every folder tried here is the user's own.
FileRead read_small_file(const std::string& path, std::size_t limit, std::string& contents, bool /*check_owner*/) {
    contents.clear();
    // Non-blocking, so that a FIFO in the file's place cannot hold the window waiting for a writer;
    // only a regular file is then read.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::absent : FileRead::unreadable;
    FileRead result = FileRead::unreadable;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        result = read_within(limit, contents, [fd](char* buffer, std::size_t room) -> long long {
            ssize_t got;
            while ((got = read(fd, buffer, room)) < 0 && errno == EINTR) {}
            return got;
        });
    }
    close(fd);
    return result;
}

bool files_can_be_made_in(const std::string& folder) {
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

void keep_private(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077))
        fchmod(fd, 0600);
    close(fd);
}

namespace {

// Every folder on the way, as the user alone may read them: the file holds a key.
bool make_folders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// The file a save replaces: a symbolic link's target (a dotfiles setup), so that the link stays.
std::string replaced_file(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

bool write_all(int fd, std::string_view contents) {
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename itself on the disk. It is done by now whatever this says: nothing to report.
void sync_folder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool make_folder_for(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash != std::string::npos && slash > 0 && make_folders(path.substr(0, slash));
}

bool write_small_file(const std::string& path, std::string_view contents) {
    if (!make_folder_for(path)) return false;
    const std::string target = replaced_file(path);
    // Written beside it under a name of its own and renamed over it: a failure midway leaves the
    // old file whole, a leftover from a crash is never reused, and two saves at once never share one.
    std::string temporary = target + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkostemp made it 0600 already, less what the umask takes; a drive without modes (FAT)
    // refuses the change, and the file is then as private as that drive makes any.
    fchmod(fd, 0600);
    const bool written = write_all(fd, contents) && fsync(fd) == 0;
    if (close(fd) != 0 || !written || rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    sync_folder(target.substr(0, target.rfind('/')));
    return true;
}
