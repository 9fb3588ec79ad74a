// What WinInet leaves behind, and where it comes from: quorvane.exe translating once inside the
// stand-in's namespace, then its folder and the user's application data looked through. Needs a
// display (Wine on Xvfb); run with WINEDLLOVERRIDES=wininet=n,b, so that Wine searches for
// wininet.dll as Windows does rather than taking its own.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/win32_driver.h"

namespace {

void type(const std::string& text) {
    for (char c : text) {
        const SHORT scan = VkKeyScanA(c);
        send_key(LOBYTE(scan), false);
        send_key(LOBYTE(scan), true);
    }
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string read_file(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::wstring& path, const std::string& contents) {
    std::ofstream(path.c_str(), std::ios::binary) << contents;
}

std::wstring environment(const wchar_t* name) {
    wchar_t value[32768] = {};
    GetEnvironmentVariableW(name, value, 32768);
    return value;
}

// Every file under the folder, its subfolders' too, links to elsewhere left out (Wine links some
// of the user's folders to the Unix home).
void files_under(const std::wstring& folder, std::vector<std::wstring>& found) {
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L".." || (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            files_under(folder + L"\\" + name, found);
        else
            found.push_back(folder + L"\\" + name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// Starts the program at that path, translates "hello" with it and closes it: true when the
// translation came back.
bool translate_once(const std::wstring& program) {
    PROCESS_INFORMATION process{};
    const QuorvaneWindow shown = start_quorvane(process, program);
    bool translated = false;
    if (shown.window && wait_until([&] { return GetForegroundWindow() == shown.window; })) {
        type("hello");
        if (wait_until([&] { return text_of(shown.input) == "hello"; })) {
            click_on(shown.button);
            translated = wait_until([&] { return text_of(shown.output) == "hello\r\n你好"; }, exchange_ms);
        }
        PostMessageW(shown.window, WM_CLOSE, 0, 0);
        WaitForSingleObject(process.hProcess, 10000);
    }
    end_program(process);
    return translated;
}

}  // namespace

// A wininet.dll planted beside the program (tests/planted_wininet.c) is never loaded, at start or
// when the first exchange needs WinInet.
TEST(WinInetTest, DllPlantedBesideTheProgramIsNeverLoaded) {
    const std::wstring folder = own_folder() + L"planted\\";
    const std::wstring mark = folder + L"wininet.dll.loaded";
    ASSERT_TRUE(exists(folder + L"wininet.dll")) << "the planted DLL was not built";
    ASSERT_TRUE(CopyFileW((own_folder() + L"quorvane.exe").c_str(), (folder + L"quorvane.exe").c_str(), FALSE));
    write_file(folder + L"quorvane.ini", "[account]\r\nappid = 20240001\r\nkey = Second_Key_2\r\n");
    DeleteFileW(mark.c_str());

    EXPECT_TRUE(translate_once(folder + L"quorvane.exe")) << "no translation came back";
    EXPECT_FALSE(exists(mark)) << "quorvane.exe loaded the wininet.dll beside it";
    DeleteFileW(mark.c_str());
    DeleteFileW((folder + L"quorvane.exe").c_str());
    DeleteFileW((folder + L"quorvane.ini").c_str());
}

// The URL holds the user's text and the reply its translation: neither goes into WinInet's cache,
// and the cookie the service sets is not kept.
TEST(WinInetTest, NothingOfTheExchangeStaysInTheUsersCacheOrCookies) {
    ASSERT_TRUE(translate_once(own_folder() + L"quorvane.exe")) << "no translation came back";
    // The cache, the history and the cookies: under the local application data, and the cookies
    // of older Windows under the roaming one.
    std::vector<std::wstring> files;
    files_under(environment(L"LOCALAPPDATA"), files);
    files_under(environment(L"APPDATA") + L"\\Microsoft\\Windows\\Cookies", files);
    for (const std::wstring& file : files) {
        const std::string contents = read_file(file);
        for (const char* trace : {"baidu.com", "BAIDUID", "q=%68%65%6C%6C%6F"})
            EXPECT_EQ(contents.find(trace), std::string::npos) << to_936(file) << " holds " << trace;
    }
}
