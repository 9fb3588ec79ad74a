// Windows: owner-only access lists set on the handle, a write moved over the old file, the owner of
// a file in a shared folder checked before it is read.
#include <windows.h>

#include <aclapi.h>

#include <string>

#include "system/file_owner_win32.h"
#include "system/private_file.h"
#include "system/read_within.h"
#include "text/utf16_win32.h"

namespace {

// The user this process runs as, in a buffer of its own.
struct ProcessUser {
    alignas(DWORD) unsigned char buffer[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)];
    bool read() {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
        DWORD size = 0;
        const bool got = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
        CloseHandle(token);
        return got;
    }
    PSID sid() { return reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid; }
};

// What the handle was opened on is a plain file: no folder, no link.
bool plain_file(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(file, &info) &&
           !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
}

// A plain file whose owner the handle shows to be trusted.
bool trusted_file(HANDLE file) {
    if (!plain_file(file)) return false;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return false;
    ProcessUser user;
    const bool trusted = user.read() && owner_trusted(owner, user.sid());
    LocalFree(descriptor);
    return trusted;
}

}  // namespace

FileRead read_small_file(const std::string& path, std::size_t limit, std::string& contents, bool check_owner) {
    contents.clear();
    // Checked: the owner read from the handle that is read, a link opened as itself, a folder opened
    // at all, so that each can be told apart from the file wanted. Sharing deletion too, so that a
    // writer's replacing the file has the best chance meanwhile.
    const DWORD access = GENERIC_READ | (check_owner ? READ_CONTROL : 0);
    const DWORD flags = check_owner ? FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS : FILE_ATTRIBUTE_NORMAL;
    const HANDLE file = CreateFileW(utf8_to_wide(path).c_str(), access,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return FileRead::absent;
        return check_owner ? FileRead::distrusted : FileRead::unreadable;  // not even its owner to be seen
    }
    if (check_owner && !trusted_file(file)) {
        CloseHandle(file);
        return FileRead::distrusted;
    }
    FileRead result = FileRead::unreadable;
    // A file on a disk only: a pipe or a device in its place could keep the window waiting.
    if (GetFileType(file) == FILE_TYPE_DISK) {
        result = read_within(limit, contents, [file](char* buffer, std::size_t room) -> long long {
            DWORD got = 0;
            return ReadFile(file, buffer, static_cast<DWORD>(room), &got, nullptr) ? static_cast<long long>(got) : -1;
        });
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

namespace {

// Where the folders below the root begin: past "C:\", "\\server\share\", "\\?\C:\" or
// "\\?\UNC\server\share\". The root itself cannot be made, and asking fails on a share.
std::size_t past_root(const std::wstring& path) {
    auto past_share = [&](std::size_t from) {  // past the server's and the share's names
        const std::size_t server_end = path.find(L'\\', from);
        const std::size_t share_end = server_end == std::wstring::npos ? server_end : path.find(L'\\', server_end + 1);
        return share_end == std::wstring::npos ? path.size() : share_end + 1;
    };
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return past_share(8);
    if (path.rfind(L"\\\\?\\", 0) == 0) return 4 + 3;
    if (path.rfind(L"\\\\", 0) == 0) return past_share(2);
    return 3;
}

// A security descriptor that lets the user of this process, and no one else, at the file: the
// key is not for other users of the machine, whatever the folder would pass on to it.
struct OwnerOnly {
    SECURITY_DESCRIPTOR descriptor;
    ProcessUser user;
    alignas(DWORD) unsigned char acl[sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE];
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), &descriptor, FALSE};

    bool make() {
        if (!user.read()) return false;
        ACL* list = reinterpret_cast<ACL*>(acl);
        return InitializeAcl(list, sizeof acl, ACL_REVISION) &&
               AddAccessAllowedAce(list, ACL_REVISION, FILE_ALL_ACCESS, user.sid()) &&
               InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
               SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE) &&
               SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    }
};

}  // namespace

bool make_folder_for(const std::string& path) {
    const std::wstring wide = utf8_to_wide(path);
    // Every folder on the way below the root; one that exists already is no fault.
    for (std::size_t slash = wide.find_first_of(L"\\/", past_root(wide)); slash != std::wstring::npos;
         slash = wide.find_first_of(L"\\/", slash + 1)) {
        if (!CreateDirectoryW(wide.substr(0, slash).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS &&
            GetLastError() != ERROR_ACCESS_DENIED)
            return false;
    }
    return true;
}

bool write_small_file(const std::string& path, std::string_view contents) {
    if (!make_folder_for(path)) return false;
    const std::wstring wide = utf8_to_wide(path);
    OwnerOnly owner_only;
    if (!owner_only.make()) return false;
    // Written beside it and moved over it, bringing its own access list: a failure midway leaves
    // the old file whole, and the replaced file's list does not carry over.
    // The process's number in ASCII digits (std::to_wstring would link in a whole wide printf).
    const std::string process = std::to_string(GetCurrentProcessId());
    const std::wstring temporary = wide + L"." + std::wstring(process.begin(), process.end()) + L".new";
    DeleteFileW(temporary.c_str());  // a leftover would keep its own list
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, &owner_only.attributes, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
                    written == contents.size() && FlushFileBuffers(file);
    CloseHandle(file);
    if (!ok || !MoveFileExW(temporary.c_str(), wide.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        return false;
    }
    return true;
}

namespace {

// Whether the access list already lets the user alone in: protected, one entry, this user.
bool owner_only(PSECURITY_DESCRIPTOR descriptor, PACL list, PSID user) {
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ACCESS_ALLOWED_ACE* entry = nullptr;
    return GetSecurityDescriptorControl(descriptor, &control, &revision) && (control & SE_DACL_PROTECTED) && list &&
           list->AceCount == 1 && GetAce(list, 0, reinterpret_cast<void**>(&entry)) &&
           entry->Header.AceType == ACCESS_ALLOWED_ACE_TYPE && EqualSid(user, &entry->SidStart);
}

}  // namespace

void keep_private(const std::string& path) {
    // Opened once, a link as itself: the owner and the list are read, and the list set, on this
    // handle, never by name again. Without WRITE_DAC (a file the user does not own) nothing opens.
    const HANDLE file = CreateFileW(utf8_to_wide(path).c_str(), READ_CONTROL | WRITE_DAC,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    OwnerOnly owner_only_list;
    PSID owner = nullptr;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (owner_only_list.make() && plain_file(file) &&
        GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                        &list, nullptr, &descriptor) == ERROR_SUCCESS &&
        EqualSid(owner, owner_only_list.user.sid()) && !owner_only(descriptor, list, owner_only_list.user.sid()))
        SetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                        nullptr, reinterpret_cast<ACL*>(owner_only_list.acl), nullptr);
    if (descriptor) LocalFree(descriptor);
    CloseHandle(file);
}

bool owner_trusted(PSID owner, PSID user) {
    if (!owner || !IsValidSid(owner)) return false;
    if (EqualSid(owner, user) || IsWellKnownSid(owner, WinBuiltinAdministratorsSid) ||
        IsWellKnownSid(owner, WinLocalSystemSid))
        return true;
    // NT SERVICE\TrustedInstaller, which owns what Windows itself puts on the disk.
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID installer = nullptr;
    if (!AllocateAndInitializeSid(&nt, 6, 80, 956008885, 3418522649, 1831038044, 1853292631, 2271478464, 0, 0,
                                  &installer))
        return false;
    const bool is_installer = EqualSid(owner, installer);
    FreeSid(installer);
    return is_installer;
}
