/*
 * Starts a copy of this program with CreateProcessW and returns the process handle as an integer.
 * wait_for_copy waits on that handle, then closes it, so call it once for each copy.
 */
#include <windows.h>

#include "tests/child_process.h"

std::intptr_t start_copy(const std::string& argument, const std::string& name, const std::string& value) {
    // CreateProcessW gets a null environment below, so the copy inherits this process's variables,
    // including this one.
    SetEnvironmentVariableA(name.c_str(), value.c_str());
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // Each char of the argument is widened alone, so only ASCII arguments arrive unchanged.
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + std::wstring(argument.begin(), argument.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return -1;
    CloseHandle(process.hThread);
    return reinterpret_cast<std::intptr_t>(process.hProcess);
}

int wait_for_copy(std::intptr_t copy) {
    if (copy == -1) return -1;
    const auto process = reinterpret_cast<HANDLE>(copy);
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process, INFINITE) != WAIT_OBJECT_0 || !GetExitCodeProcess(process, &code)) code = static_cast<DWORD>(-1);
    CloseHandle(process);
    return static_cast<int>(code);
}
