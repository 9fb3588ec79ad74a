// Windows: beside the program (a portable copy carries its account), then the user's roaming
// application data. Paths and the environment are read wide, so a folder or user name in Chinese
// works whatever the system's code page; paths are kept as UTF-8, which loses nothing.
#include <windows.h>

#include <string>

#include "account/account_file.h"
#include "text/charset.h"
#include "text/utf16_win32.h"

namespace {

std::wstring wide_environment(const wchar_t* name) {
    std::wstring value(64, L'\0');
    for (;;) {
        // Too small a buffer gives the size needed, terminator included; else the length without it.
        const DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (n < value.size()) {
            value.resize(n);
            return value;
        }
        value.resize(n);
    }
}

std::wstring program_folder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(2 * path.size());
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

AccountFile account_file(const std::wstring& path, bool beside_program) {
    return {wide_to_utf8(path),
            utf16_to_ansi(std::u16string_view(reinterpret_cast<const char16_t*>(path.data()), path.size())),
            beside_program};
}

}  // namespace

std::vector<AccountFile> account_files() {
    std::vector<AccountFile> files;
    if (std::wstring beside = program_folder(); !beside.empty())
        files.push_back(account_file(beside + L"quorvane.ini", true));
    if (std::wstring app_data = wide_environment(L"APPDATA"); !app_data.empty())
        files.push_back(account_file(app_data + L"\\Quorvane\\quorvane.ini", false));
    return files;
}

// A program unpacked under C:\Program Files (or a folder an administrator made) cannot keep its
// settings beside it; the user's own folder can.
std::string_view unwritable_advice(const AccountFile& file) {
    if (file.beside_program)
        return "这个文件可能是只读的，或程序所在的文件夹只有管理员才能写入：请在文件的“属性”中取消勾选“只读”；"
               "如果没有勾选，请把程序连同 quorvane.ini 移到您自己的文件夹中，例如 %LOCALAPPDATA%\\Programs\\Quorvane";
    return "这个文件可能是只读的：请在文件的“属性”中取消勾选“只读”后再试";
}

Text environment_variable(const char* name) {
    const std::u16string wide_name = ansi_to_utf16(Text(name));
    const std::wstring value = wide_environment(reinterpret_cast<const wchar_t*>(wide_name.c_str()));
    return utf16_to_ansi(std::u16string_view(reinterpret_cast<const char16_t*>(value.data()), value.size()));
}
