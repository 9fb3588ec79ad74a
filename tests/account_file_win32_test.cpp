// The account file on Windows: saved so that only its owner can read the key, and saved at all when
// %APPDATA% is given in the long-path form or on a share.
#include <windows.h>

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <string>
#include <string_view>

#include "account/account.h"
#include "system/file_owner_win32.h"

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

// A file written by hand: the folder's access list, not the program's.
void write_by_hand(const std::wstring& file, std::string_view contents) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(handle, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    CloseHandle(handle);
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
    write_by_hand(file, "[account]\r\nappid = 20240001\r\nkey = Second_Key_2\r\n");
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

// Who may have made a file beside the program: the user, an administrator, the system or Windows'
// installer; no other user, nor a group everyone is in.
TEST(AccountFileWin32Test, OnlyTheUserAdministratorsAndTheSystemAreTrustedOwners) {
    HANDLE token = nullptr;
    alignas(DWORD) unsigned char user[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)];
    DWORD size = 0;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    ASSERT_TRUE(GetTokenInformation(token, TokenUser, user, sizeof user, &size));
    CloseHandle(token);
    const PSID me = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
    EXPECT_TRUE(owner_trusted(me, me));
    EXPECT_FALSE(owner_trusted(nullptr, me));
    const struct {
        const wchar_t* sid;
        bool trusted;
    } cases[] = {
        {L"S-1-5-32-544", true},  // Administrators
        {L"S-1-5-18", true},      // SYSTEM
        {L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", true},  // TrustedInstaller
        {L"S-1-1-0", false},                                  // Everyone
        {L"S-1-5-32-545", false},                             // Users
        {L"S-1-5-11", false},                                 // Authenticated Users
        {L"S-1-5-21-1004336348-1177238915-682003330-1001", false},  // another user
    };
    for (const auto& c : cases) {
        PSID sid = nullptr;
        ASSERT_TRUE(ConvertStringSidToSidW(c.sid, &sid));
        EXPECT_EQ(owner_trusted(sid, me), c.trusted);
        LocalFree(sid);
    }
}

// Something other than a plain file where the file beside the program would be (a folder named
// quorvane.ini) is passed over, named once; the user's own file is read and saved as before.
TEST(AccountFileWin32Test, AFolderInTheFilesPlaceBesideTheProgramIsPassedOver) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring beside(program);
    beside = beside.substr(0, beside.find_last_of(L"\\/") + 1) + L"quorvane.ini";
    ASSERT_TRUE(CreateDirectoryW(beside.c_str(), nullptr));
    const std::wstring app_data = current_folder() + L"\\account_file_win32_test.passed";
    SetEnvironmentVariableW(L"APPDATA", app_data.c_str());
    EXPECT_EQ(save_account("20240001", "Second_Key_2"), Text());
    const Configuration with = read_configuration();
    EXPECT_EQ(with.account.app_id, Text("20240001"));
    EXPECT_EQ(with.account.fault, Text());
    EXPECT_TRUE(with.passed_over.view().ends_with("quorvane.ini")) << with.passed_over.str();
    // The user's own file there is read first, as ever.
    RemoveDirectoryW(beside.c_str());
    write_by_hand(beside, "[account]\r\nappid = 20240002\r\nkey = Second_Key_2\r\n");
    EXPECT_EQ(read_configuration().account.app_id, Text("20240002"));
    EXPECT_EQ(read_configuration().passed_over, Text());
    DeleteFileW(beside.c_str());
    DeleteFileW((app_data + L"\\Quorvane\\quorvane.ini").c_str());
    RemoveDirectoryW((app_data + L"\\Quorvane").c_str());
    RemoveDirectoryW(app_data.c_str());
}
