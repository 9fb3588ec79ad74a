/*
 * Starts a copy of this program by spawning /proc/self/exe, so it works only where that link names
 * the running executable, and waits on it by its pid.
 */
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/child_process.h"

extern char** environ;

std::intptr_t start_copy(const std::string& argument, const std::string& name, const std::string& value) {
    // This is set before spawning because the copy is given this process's environ, which then
    // carries the variable.
    setenv(name.c_str(), value.c_str(), 1);
    char self[] = "/proc/self/exe";
    std::string arg = argument;
    char* argv[] = {self, arg.data(), nullptr};
    pid_t pid = -1;
    return posix_spawn(&pid, self, nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

int wait_for_copy(std::intptr_t copy) {
    int status = 0;
    if (copy < 0 || waitpid(static_cast<pid_t>(copy), &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
