/*
 * Remembers the id of each started child so that a later poll can collect it.
 */
#include "platform/fltk/programs.h"

#include <sys/wait.h>

#include <algorithm>

#include "platform/shell/spawn.h"

namespace {

std::vector<pid_t>& running() {
    static std::vector<pid_t> children;
    return children;
}

}  // namespace

bool start_program(const std::vector<std::string>& argv) {
    pid_t child = 0;
    if (!spawn_program(argv, -1, child)) {
        return false;
    }
    running().push_back(child);
    return true;
}

void reap_programs() {
    std::erase_if(running(), [](pid_t child) {
        int status = 0;
        // Zero means still running; an ended child gives its id and a failed wait gives -1, and
        // both leave the list.
        return waitpid(child, &status, WNOHANG) != 0;
    });
}
