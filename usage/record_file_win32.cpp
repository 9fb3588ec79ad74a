// Windows: the record read as read_small_file reads the account file, but telling a failed read
// from a file too large; and the folder's access list asked, as a file made there would be.
#include <windows.h>

#include "text/utf16_win32.h"
#include "usage/record_file.h"

RecordRead read_record_file(const std::string& path, std::size_t limit, std::string& contents) {
    // Sharing deletion too, so that a writer's replacing the file has the best chance meanwhile.
    const HANDLE file = CreateFileW(utf8_to_wide(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? RecordRead::absent : RecordRead::failed;
    }
    RecordRead result = RecordRead::failed;
    // A file on a disk only: a pipe or a device in its place could keep the window waiting.
    if (GetFileType(file) == FILE_TYPE_DISK) {
        contents.resize(limit + 1);
        std::size_t have = 0;
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(file, contents.data() + have, static_cast<DWORD>(contents.size() - have), &got, nullptr)) break;
            have += got;
            if (got == 0 || have == contents.size()) {
                result = RecordRead::read;
                break;
            }
        }
        contents.resize(have);
    }
    CloseHandle(file);
    return result;
}

bool files_can_be_made_in(const std::string& folder) {
    // The right to add a file, asked of the folder itself: nothing is made to find out.
    const HANDLE handle = CreateFileW(utf8_to_wide(folder).c_str(), FILE_ADD_FILE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    CloseHandle(handle);
    return true;
}
