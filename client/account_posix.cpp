// Linux: the XDG per-user configuration folder.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "client/account.h"
#include "text/charset.h"

// Takes XDG_CONFIG_HOME only when it is an absolute path, else $HOME/.config; with neither, the
// list is empty. For example, HOME=/home/u gives /home/u/.config/quorvane/quorvane.ini.
std::vector<AccountFile> account_files() {
    std::string folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        folder = config;
    } else if (const char* home = std::getenv("HOME"); home && home[0]) {
        folder = std::string(home) + "/.config";
    } else {
        return {};
    }
    std::string path = folder + "/quorvane/quorvane.ini";
    // File names here are UTF-8; the program's text is code page 936.
    Text shown = utf8_to_ansi(ByteBuffer(path));
    return {{std::move(path), std::move(shown)}};
}

FileRead read_small_file(const std::string& path, std::size_t limit, std::string& contents) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a missing file or folder counts as absent; any other open failure is unreadable.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::absent : FileRead::unreadable;
    struct stat info;
    FileRead result = FileRead::unreadable;
    // A file that is not regular, or is over `limit`, stays unreadable.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) <= limit) {
        // One byte more than the limit lets a file that grew after fstat show up as have > limit.
        // A read error ends the loop with got < 0, so the file stays unreadable.
        contents.resize(limit + 1);
        std::size_t have = 0;
        ssize_t got;
        while ((got = read(fd, contents.data() + have, contents.size() - have)) > 0) have += got;
        if (got == 0 && have <= limit) result = FileRead::read;
        contents.resize(have);
    }
    close(fd);
    return result;
}

Text environment_variable(const char* name) { return Text(std::getenv(name)); }
