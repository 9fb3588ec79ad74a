// Another copy of this test program, run beside it, for what two processes do at once.
#pragma once

#include <cstdint>
#include <string>

// Starts this program again with `argument` as its one argument and the environment variable
// `name` set to `value` (in this process too); -1 when it cannot be started.
std::intptr_t start_copy(const std::string& argument, const std::string& name, const std::string& value);

// Waits for the copy to end: its exit code, or -1.
int wait_for_copy(std::intptr_t copy);
