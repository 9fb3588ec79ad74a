// The record of what is sent (usage/usage_record.h) as a file of its own beside the account file, never
// inside it: the program rewrites it often, and people edit quorvane.ini by hand. Copies of the
// program running at once change it one at a time, under a lock file beside it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// What the file holds; empty when it is absent, cannot be read or is too large to be a record.
// Read without the lock, so that a look at the count never waits: each write replaces the file
// whole, so this is one write or the one before.
std::string read_usage_file(const std::string& path);

// How long a change waits for the lock another copy holds: up to `patience_ms` while the record
// stays as it is (a copy stuck with the lock), up to `most_ms` in all while it changes (copies
// taking turns).
struct LockWait {
    std::uint32_t patience_ms, most_ms;
};

// The file written anew with `change` applied to what it holds, as the account file is written
// (whole or not at all, private to the user). False when nothing was written: the lock busy past
// the wait, a file there that could not be read (never taken for an empty one), or the write
// refused. A damaged record, or one too large, is changed as an empty one.
bool change_usage_file(const std::string& path, const std::function<std::string(std::string_view record)>& change,
                       LockWait wait);

// Where the record meant for `usage_file` (beside the account file in use) is kept: there, unless
// this user can make no file in that folder (a copy with its account file under C:\Program Files),
// then `per_user` (beside the per-user account file).
std::string usage_file_kept(const std::string& usage_file, const std::string& per_user);
