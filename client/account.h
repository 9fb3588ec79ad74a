// The service account of this run: the environment, then the account file(s) of this machine,
// then the built-in default (none in release builds). Read afresh for each translation, so an
// edited file counts at once and start-up never waits on it; saved by the account dialog.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <initializer_list>

#include "text/text.h"

// Where an account was read from, so that a hint names the very place.
struct AccountOrigin {
    // none: no environment pair, no account file, and no built-in account.
    enum class Kind { environment, file, builtin, none } kind = Kind::builtin;
    Text where;  // the file, as the user reads its name
};

// Where the service is reached unless the account file's [service] url says otherwise.
inline constexpr std::string_view default_service_url = "https://fanyi-api.baidu.com/api/trans/vip/translate";

struct Account {
    Text app_id;
    Text secret_key;
    Text fault;  // why the account set up here cannot be used, for the user; empty when it can
    AccountOrigin origin;
    Text service_url = Text(default_service_url);  // the signed query goes after it
    Text service_fault{};  // why the account file's [service] url cannot be used; empty when it can
    Text target = "auto";  // [translation] to: the language chosen for translations
    Text target_fault{};   // why the account file's [translation] to cannot be used; empty when it can
};

// The compile-time account (the CMake cache variables; empty in release builds), in a file of its
// own so that a test build of the program can link one without it.
Account builtin_account();

Account read_account();

// The account an account file's contents give, its faults naming `file`.
Account account_from_ini(std::string_view contents, const Text& file);

// The reader's checks on values typed in: what is wrong with them, empty when nothing is.
Text account_values_fault(const Text& app_id, const Text& key);

// Writes the account into the file the program reads first: the existing account file, else the
// per-user one, its folder made when missing, its other lines kept. Empty when saved, else what
// went wrong, naming the file.
Text save_account(const Text& app_id, const Text& key);

// Writes the language chosen for translations (a code of target_languages()) into the same file as
// save_account, its other lines kept. Empty when saved, else what went wrong, naming the file.
Text save_target(std::string_view code);

// An account file's contents with [account] appid and key set to these, every other line kept.
std::string ini_with_account(std::string_view contents, std::string_view app_id, std::string_view key);

// An ini file's contents with these names of `section` set to these values (the section added at the
// end when missing), every other line kept.
std::string ini_with_values(std::string_view contents, std::string_view section,
                            std::initializer_list<std::pair<std::string_view, std::string_view>> values);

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

// Writes the whole file anew (never half of it), making its folder first; false when it cannot.
bool write_small_file(const std::string& path, std::string_view contents);

// The variable's value, empty when it is unset.
Text environment_variable(const char* name);
