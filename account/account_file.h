// Where the account file is: the platform part (account_file_posix.cpp, account_file_win32.cpp),
// and the one portable rule above it, that the first file that exists is the one used. It is kept
// as a small private file (system/private_file.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "system/private_file.h"
#include "text/text.h"

struct AccountFile {
    std::string path;  // UTF-8, so that no name is lost (Windows opens it as UTF-16)
    Text shown;        // as the user reads it
    bool beside_program = false;  // in the program's own folder, which the user may not own
};
// In the order they are tried.
std::vector<AccountFile> account_files();

// What the user can do when the file cannot be written, said after its name.
std::string_view unwritable_advice(const AccountFile& file);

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
