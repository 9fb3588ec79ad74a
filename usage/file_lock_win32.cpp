// Windows: LockFileEx on the lock file's first byte, tried again every 2 ms. Each FileLock opens
// the file itself, so two threads of one process exclude each other as two processes do.
#include <windows.h>

#include "system/private_file.h"
#include "text/utf16_win32.h"
#include "system/clock.h"
#include "usage/file_lock.h"

namespace {

// A link at the path is opened as itself, never followed: its target is neither made nor locked,
// and every copy still locks the same file.
HANDLE open_lock_file(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

FileLock::FileLock(const std::string& path, std::uint32_t wait_ms) {
    const std::wstring wide = utf8_to_wide(path);
    HANDLE file = open_lock_file(wide);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PATH_NOT_FOUND && make_folder_for(path))
        file = open_lock_file(wide);
    if (file == INVALID_HANDLE_VALUE) return;
    handle_ = reinterpret_cast<std::intptr_t>(file);
    const std::int32_t start = uptime_ms();
    for (;;) {
        OVERLAPPED first_byte{};
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first_byte)) {
            state_ = State::held;
            return;
        }
        if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) return;
        state_ = State::busy;
        if (ms_since(start) >= wait_ms) return;
        Sleep(2);
    }
}

FileLock::~FileLock() {
    if (handle_ == -1) return;
    const auto file = reinterpret_cast<HANDLE>(handle_);
    if (state_ == State::held) {
        OVERLAPPED first_byte{};
        UnlockFileEx(file, 0, 1, 0, &first_byte);
    }
    CloseHandle(file);
}
