// Windows: DLLs that are not on the system's known-DLL list, opened from System32 alone and only
// when first needed. A DLL of the same name put in the program's folder or the current one is
// never loaded in their place, and start-up does not pay for them.
#pragma once

#include <windows.h>

#include <string>

// The library from System32, kept open for the life of the process; nullptr when it cannot be loaded.
inline HMODULE open_system_library(const wchar_t* name) {
    HMODULE library = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library || GetLastError() != ERROR_INVALID_PARAMETER) return library;
    // A Windows 7 without the loader update knows no search flags: its full path, and what it loads
    // in turn searched for in System32 before the program's folder.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// Points `function` at the library's function of that name; false, leaving it null, when the
// library is not open or has no such function.
template <class Function>
bool look_up(HMODULE library, const char* name, Function*& function) {
    // Through void(*)(), the one function pointer type GCC lets any other be cast from quietly.
    function = library ? reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)))
                       : nullptr;
    return function != nullptr;
}
