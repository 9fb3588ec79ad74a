// quorvane.exe meeting a certificate the system does not trust: the notice says so, the input
// stays and nothing is shown. Runs in the stand-in's namespace (tools/standin-ns-wine), where the
// stand-in serves such a certificate on port 8443. Needs a display (Wine on Xvfb).
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/win32_driver.h"

namespace {

TEST(HttpsWin32Test, AnUntrustedCertificateGivesItsNoticeAndKeepsTheInput) {
    // A copy in a folder of its own, so that its account file beside it is read by it alone.
    const std::wstring folder = own_folder() + L"https_untrusted\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW((own_folder() + L"quorvane.exe").c_str(), (folder + L"quorvane.exe").c_str(), FALSE));
    std::ofstream((folder + L"quorvane.ini").c_str(), std::ios::binary)
        << "[account]\r\nappid = 20240001\r\nkey = Second_Key_2\r\n"
           "[service]\r\nurl = https://fanyi-api.baidu.com:8443/api/trans/vip/translate\r\n";

    PROCESS_INFORMATION process{};
    const QuorvaneWindow shown = start_quorvane(process, folder + L"quorvane.exe");
    ASSERT_TRUE(shown.window) << "no window captioned Quorvane";
    SendMessageW(shown.input, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"hello"));
    click_on(shown.button);
    HWND notice = nullptr;
    EXPECT_TRUE(wait_until([&] { return (notice = find_window_of(process.dwProcessId, "翻译失败")); }, 20000))
        << "no notice captioned 翻译失败";
    if (notice) {
        const std::string said = text_of(GetDlgItem(notice, 0xFFFF));
        EXPECT_NE(said.find("证书"), std::string::npos) << "notice says \"" << said << "\"";
        EXPECT_NE(said.find("换一个网络"), std::string::npos) << "notice says \"" << said << "\"";
        PostMessageW(notice, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(wait_until([&] { return !IsWindow(notice); }));
    }
    EXPECT_EQ(text_of(shown.input), "hello");
    EXPECT_EQ(text_of(shown.output), "");
    end_program(process);
}

}  // namespace
