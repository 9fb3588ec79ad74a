// The record of what is sent (usage/usage_record.h) as a file of its own beside the account file, never
// inside it: the program rewrites it often, and people edit quorvane.ini by hand. Copies of the
// program running at once change it one at a time, under a lock file beside it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the file holds; empty when it is absent or cannot be read.
std::string read_usage_file(const std::string& path);

// The file written anew with `change` applied to what it holds, as the account file is written
// (whole or not at all, private to the user); false when it could not be.
bool change_usage_file(const std::string& path, const std::function<std::string(std::string_view record)>& change);
