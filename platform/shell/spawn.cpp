/*
 * Starts a program directly through posix_spawnp, with its streams redirected by file actions that
 * run in the child.
 */
#include "platform/shell/spawn.h"

#include <fcntl.h>
#include <spawn.h>

extern char** environ;

bool spawn_program(const std::vector<std::string>& argv, int outputFd, pid_t& child) {
    if (argv.empty()) {
        return false;
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        // These pointers borrow the strings of `argv`, which must stay unchanged until the spawn
        // returns.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outputFd >= 0) {
        // The duplicate on 1 lacks close-on-exec, so it survives even when `outputFd` has that
        // flag.
        posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    const int failed = ::posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0;
}
