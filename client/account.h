// The service account of this run: the environment, then the account file(s) of this machine,
// then the built-in default. Read afresh for each translation, so an edited file counts at once
// and start-up never waits on it.
#pragma once

#include <string>
#include <vector>

#include "text/text.h"

// Where an account was read from, so that a hint names the very place.
struct AccountOrigin {
    enum class Kind { environment, file, builtin } kind = Kind::builtin;
    Text where;  // the file; for the built-in account, the files one could be written to
};

struct Account {
    Text app_id;
    Text secret_key;
    Text fault;  // why the account set up here cannot be used, for the user; empty when it can
    AccountOrigin origin;
};

// The compile-time account (the CMake cache variables).
Account builtin_account();

Account read_account();

// The account an account file's contents give, its faults naming `file`.
Account account_from_ini(std::string_view contents, const Text& file);

// For the service's "unauthorised" and "bad sign" answers: where the account was read from, or
// where to put one.
Text account_origin_hint(const AccountOrigin& origin);

// The platform part (account_posix.cpp, account_win32.cpp).
struct AccountFile {
    std::string path;  // UTF-8, so that no name is lost (Windows opens it as UTF-16)
    Text shown;        // as the user reads it
};
// In the order they are tried.
std::vector<AccountFile> account_files();

enum class FileRead { absent, unreadable, read };
// Up to `limit` bytes; a larger file is unreadable.
FileRead read_small_file(const std::string& path, std::size_t limit, std::string& contents);

// The variable's value, empty when it is unset.
Text environment_variable(const char* name);
