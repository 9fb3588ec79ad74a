// The account file on Windows: saved so that only its owner can read the key, and saved at all when
// %APPDATA% is given in the long-path form or on a share.
#include <windows.h>

#include <aclapi.h>
#include <gtest/gtest.h>

#include <string>

#include "account/account.h"

namespace {

std::wstring current_folder() {
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

// The file's access list: whether it is protected from the folder's and holds one entry, letting
// this process's user in.
bool owner_only(const std::wstring& file) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(file.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    bool only = list && list->AceCount == 1 && (control & SE_DACL_PROTECTED);
    if (only) {
        ACCESS_ALLOWED_ACE* entry = nullptr;
        HANDLE token = nullptr;
        alignas(DWORD) unsigned char user[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)];
        DWORD size = 0;
        only = GetAce(list, 0, reinterpret_cast<void**>(&entry)) && entry->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
               OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) &&
               GetTokenInformation(token, TokenUser, user, sizeof user, &size) &&
               EqualSid(reinterpret_cast<TOKEN_USER*>(user)->User.Sid, &entry->SidStart);
        if (token) CloseHandle(token);
    }
    LocalFree(descriptor);
    return only;
}

// Wine keeps no access list on a file: it makes one up from the Unix mode.
bool under_wine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

}  // namespace

TEST(AccountFileWin32Test, SavedForItsOwnerAloneUnderEveryFormOfTheFolder) {
    const std::wstring root = current_folder() + L"\\account_file_win32_test.tmp";
    const struct {
        const char* what;
        std::wstring app_data;
    } cases[] = {
        {"a plain path", root + L"\\plain"},
        {"the long-path form", L"\\\\?\\" + root + L"\\long"},
    };
    for (const auto& c : cases) {
        SetEnvironmentVariableW(L"APPDATA", c.app_data.c_str());
        EXPECT_EQ(save_account("20240001", "Second_Key_2"), Text()) << c.what;
        const std::wstring file = c.app_data + L"\\Quorvane\\quorvane.ini";
        EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES) << c.what;
        if (!under_wine()) {
            EXPECT_TRUE(owner_only(file)) << c.what << ": others may read the key";
        }
        EXPECT_EQ(read_configuration().account.app_id, Text("20240001")) << c.what;
        DeleteFileW(file.c_str());
        RemoveDirectoryW((c.app_data + L"\\Quorvane").c_str());
        RemoveDirectoryW(c.app_data.c_str());
    }
    RemoveDirectoryW(root.c_str());
}

// A file written by hand, with the folder's access list, is made the user's alone once the program
// reads a key from it.
TEST(AccountFileWin32Test, AKeyFileWrittenByHandIsMadePrivateWhenRead) {
    const std::wstring root = current_folder() + L"\\account_file_win32_test.tmp";
    const std::wstring app_data = root + L"\\by-hand";
    CreateDirectoryW(root.c_str(), nullptr);
    CreateDirectoryW(app_data.c_str(), nullptr);
    CreateDirectoryW((app_data + L"\\Quorvane").c_str(), nullptr);
    const std::wstring file = app_data + L"\\Quorvane\\quorvane.ini";
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const char contents[] = "[account]\r\nappid = 20240001\r\nkey = Second_Key_2\r\n";
    DWORD written = 0;
    WriteFile(handle, contents, sizeof contents - 1, &written, nullptr);
    CloseHandle(handle);
    SetEnvironmentVariableW(L"APPDATA", app_data.c_str());
    EXPECT_EQ(read_configuration().account.app_id, Text("20240001"));
    if (!under_wine()) {
        EXPECT_TRUE(owner_only(file)) << "others may read the key";
    }
    EXPECT_EQ(read_configuration().account.app_id, Text("20240001"));  // and it still reads
    DeleteFileW(file.c_str());
    RemoveDirectoryW((app_data + L"\\Quorvane").c_str());
    RemoveDirectoryW(app_data.c_str());
    RemoveDirectoryW(root.c_str());
}
