// Windows: beside the program (a portable copy carries its account), then the user's roaming
// application data.
#include <windows.h>

#include <cstdlib>

#include "client/account.h"

namespace {

std::string program_folder() {
    std::string path(MAX_PATH, '\0');
    for (;;) {
        // When the buffer is too small, GetModuleFileNameA truncates and returns its full size, so
        // n equal to the size means doubling and trying again.
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(2 * path.size());
    }
    // Keeps the trailing separator so a file name can be appended: C:\Apps\q.exe gives C:\Apps\. A
    // path with no separator gives npos + 1 = 0, an empty folder that account_files skips.
    return path.substr(0, path.find_last_of("\\/") + 1);
}

}  // namespace

std::vector<AccountFile> account_files() {
    std::vector<AccountFile> files;
    // The order is the order tried: beside the program first, then APPDATA\Quorvane; an unset or
    // empty APPDATA adds nothing.
    if (std::string beside = program_folder(); !beside.empty()) files.push_back({beside + "quorvane.ini", {}});
    if (const char* app_data = std::getenv("APPDATA"); app_data && app_data[0])
        files.push_back({std::string(app_data) + "\\Quorvane\\quorvane.ini", {}});
    // ANSI paths are already code page 936 text.
    for (AccountFile& file : files) file.shown = Text(file.path);
    return files;
}

FileRead read_small_file(const std::string& path, std::size_t limit, std::string& contents) {
    // The share flags let the file be opened while another process has it open for writing.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Only file-not-found and path-not-found count as absent; any other error is unreadable.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileRead::absent : FileRead::unreadable;
    }
    FileRead result = FileRead::unreadable;
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size) && static_cast<unsigned long long>(size.QuadPart) <= limit) {
        // Reads into limit + 1 bytes, so a file that grew past the limit after the size check ends
        // as unreadable; ReadFile reports the end as success with zero bytes, and a failing read
        // leaves the result unreadable.
        contents.resize(limit + 1);
        DWORD have = 0, got = 0;
        BOOL ok;
        while (
            (ok = ReadFile(file, contents.data() + have, static_cast<DWORD>(contents.size() - have), &got, nullptr)) &&
            got > 0)
            have += got;
        if (ok && have <= limit) result = FileRead::read;
        contents.resize(have);
    }
    CloseHandle(file);
    return result;
}
