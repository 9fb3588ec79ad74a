// The account folder's paths are kept as UTF-8, which loses nothing; Windows opens them as UTF-16.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring utf8_to_wide(const std::string& s) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring wide(n > 0 ? n : 0, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), wide.data(), n);
    return wide;
}
