// Where the account file is and how it is read and written: the platform part
// (account_file_posix.cpp, account_file_win32.cpp), and the one portable rule above it, that the
// first file that exists is the one used.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/text.h"

struct AccountFile {
    std::string path;  // UTF-8, so that no name is lost (Windows opens it as UTF-16)
    Text shown;        // as the user reads it
    bool beside_program = false;  // in the program's own folder, which the user may not own
};
// In the order they are tried.
std::vector<AccountFile> account_files();

// distrusted: read with check_owner, and not a plain file that the user, an administrator or the
// system made, so not read at all.
enum class FileRead { absent, unreadable, read, distrusted };
// Up to `limit` bytes; a larger file is unreadable. check_owner: for a folder where other users may
// write (beside the program on Windows; the per-user folders are the user's own, so only Windows
// checks), the file is opened once, without following a link, and read only when trusted.
FileRead read_small_file(const std::string& path, std::size_t limit, std::string& contents, bool check_owner = false);

// Writes the whole file anew (never half of it), making its folder first, private to the user;
// false when it cannot.
bool write_small_file(const std::string& path, std::string_view contents);

// Makes a file that holds a key the user's alone, as a save would (0600; an owner-only access
// list), when others may read it: a file the user wrote by hand. Only a plain file the user owns,
// never one a link leads to; quietly nothing where that cannot be done (a file of another user, a
// FAT drive, a read-only medium).
void keep_private(const std::string& path);

// What the user can do when the file cannot be written, said after its name.
std::string_view unwritable_advice(const AccountFile& file);

// Makes the folder the file goes in, and every one above it, as write_small_file does; true when
// it is there.
bool make_folder_for(const std::string& path);

// The variable's value, empty when it is unset.
Text environment_variable(const char* name);

// The file beside an account file (a path as account_files gives it) that counts what is sent
// (usage/usage_file.h); empty when the account file's path is.
std::string usage_file_beside(const std::string& account_file);

// The account file in use: the first of account_files() that exists.
struct FoundFile {
    AccountFile file;  // empty when none exists
    FileRead read = FileRead::absent;  // never distrusted: such a file is passed over
    std::string contents;
    Text passed_over{};  // a file passed over as distrusted, as the user reads its name
};
FoundFile find_account_file();

// Writes the file the program reads first with `edit` applied to what it holds now: the existing
// account file, else the per-user one. Empty when saved, else what went wrong, naming the file.
Text edit_account_file(const std::function<std::string(std::string_view contents)>& edit);
