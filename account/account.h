// The service account of this run: the environment, then the account file(s) of this machine,
// then the built-in default (none in release builds). Read afresh for each translation, so an
// edited file counts at once and start-up never waits on it; saved by the account dialog.
#pragma once

#include <string>

#include "account/settings.h"
#include "text/text.h"

// Where an account was read from, so that a hint names the very place.
struct AccountOrigin {
    // none: no environment pair, no account file, and no built-in account.
    enum class Kind { environment, file, builtin, none } kind = Kind::builtin;
    Text where;  // the file, as the user reads its name
};

struct Account {
    Text app_id;
    Text secret_key;
    Text fault;  // why the account set up here cannot be used, for the user; empty when it can
    AccountOrigin origin;
};

// What a translation goes out with: the account and the settings of the same file, read together.
struct Configuration {
    Account account;
    Settings settings;
    std::string usage_file{};  // where what is sent is counted (usage/usage_file.h); empty: nowhere
    // An account file passed over because another user may have put it there, as the user reads
    // its name; said once a run.
    Text passed_over{};
    // Where the count goes when usage_file's folder takes no new files: beside the per-user account
    // file.
    std::string per_user_usage_file{};
};

Configuration read_configuration();

// What an account file's contents give, its faults naming `file`.
Configuration configuration_from_ini(std::string_view contents, const Text& file);

// The compile-time account (the CMake cache variables; empty in release builds), in a file of its
// own so that a test build of the program can link one without it.
Account builtin_account();

// The reader's checks on values typed in: what is wrong with them, empty when nothing is.
Text account_values_fault(const Text& app_id, const Text& key);

// Writes the account, without the blanks typed around it, into the account file in use (the
// per-user one when there is none, its folder made), its other lines kept. Empty when saved, else
// what went wrong, naming the file.
Text save_account(const Text& app_id, const Text& key);
