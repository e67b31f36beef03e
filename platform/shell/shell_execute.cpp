// Opening documents with the desktop's program for their type, and the small runner that asks the
// desktop which program that is.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/backend.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "platform/shell/spawn.h"

namespace {

// Cap on the output kept from one program. Reading goes on past it and drops the excess, so a
// talkative program does not block on a full pipe.
constexpr size_t MAX_OUTPUT = 64 * 1024;
// xdg-mime is a shell script that may walk the whole MIME database; a hung one must not hang us.
constexpr int XDG_MIME_TIMEOUT_MS = 5000;
// By the ShellExecute convention values above 32 mean success, so this is the smallest one.
constexpr uintptr_t STARTED = 33;

AssociationCheck& association_check() {
    static AssociationCheck check;
    return check;
}

// Never negative, because poll() takes a negative timeout as "wait forever". Comparing first also
// keeps the unsigned subtraction from wrapping.
int remaining_until(uint64_t deadline) {
    uint64_t now = monotonic_milliseconds();
    return now >= deadline ? 0 : static_cast<int>(deadline - now);
}

// False when the deadline came before the end of the output.
bool read_until_closed(int fd, uint64_t deadline, std::string& output) {
    char chunk[4096];
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        // The time left is worked out anew each turn, so a retry after a signal does not restart
        // the full wait.
        int waited = ::poll(&ready, 1, remaining_until(deadline));
        if (waited < 0 && errno == EINTR) {
            continue;
        }
        if (waited <= 0) {
            return false;
        }
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // 0 bytes means every write end is closed, which is the only successful way out.
        if (got <= 0) {
            return got == 0;
        }
        // With 65,000 bytes kept and 4,096 read, only the 536 that still fit are added; at the cap
        // nothing is.
        output.append(chunk,
                      std::min(static_cast<size_t>(got), MAX_OUTPUT - std::min(MAX_OUTPUT, output.size())));
    }
}

// A program may close its output and still run; it gets until the deadline to end.
bool reap(pid_t child, uint64_t deadline, bool killNow) {
    int status = 0;
    pid_t done = 0;
    // Looks every 5 ms without blocking. With killNow the loop is skipped, `done` stays 0 and the
    // child is killed below.
    while (!killNow && remaining_until(deadline) > 0) {
        done = ::waitpid(child, &status, WNOHANG);
        if (done != 0 && !(done < 0 && errno == EINTR)) {
            break;
        }
        ::poll(nullptr, 0, 5);
    }
    if (done != child) {
        ::kill(child, SIGKILL);
        // Waits for the killed child, which would otherwise stay a zombie.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// "  text/plain \r\nmore" gives "text/plain". Without a newline `end` is npos and the whole text
// is the line.
std::string first_line(const std::string& text) {
    size_t end = text.find('\n');
    std::string line = text.substr(0, end);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : line.substr(start);
}

// Empty output counts as no answer, even from a program that ended with status 0.
bool xdg_mime_answer(const std::vector<std::string>& argv, std::string& answer) {
    std::string output;
    answer = program_output(argv, XDG_MIME_TIMEOUT_MS, output) ? first_line(output) : std::string();
    return !answer.empty();
}

// The type from the first query is the argument of the second, which is skipped when the first has
// no answer. Each query has its own timeout, so the two can hold the caller for about ten seconds.
bool desktop_has_program_for(const std::string& nativePath) {
    std::string type;
    std::string program;
    return xdg_mime_answer({"xdg-mime", "query", "filetype", nativePath}, type) &&
           xdg_mime_answer({"xdg-mime", "query", "default", type}, program);
}

bool is_open_operation(const char* operation) {
    return operation == nullptr || ::strcasecmp(operation, "open") == 0;
}

// Always a full path or one starting with "./", so that no name is taken for an option.
std::string native_document_path(const char* file, const char* directory) {
    std::string path = dos_to_native(file);
    // The directory matters only when the converted name is not absolute. It is joined in DOS
    // form, so that the whole path is converted in one go.
    if (path.front() != '/' && directory != nullptr && *directory != '\0') {
        path = dos_to_native(std::string(directory) + "\\" + file);
    }
    return path.front() == '/' ? path : "./" + path;
}

HINSTANCE result(uintptr_t code) {
    return handle_from_index<HINSTANCE>(code);
}

}  // namespace

// True only when the output ended in time and the program exited with status 0. After a false,
// `output` may still hold part of the text.
bool program_output(const std::vector<std::string>& argv, int timeoutMilliseconds, std::string& output) {
    output.clear();
    int pipeFds[2];
    if (argv.empty() || ::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return false;
    }
    pid_t child = 0;
    // Our write end is closed whether or not the spawn worked: while it stays open, the read end
    // never reports the end of the output.
    bool spawned = spawn_program(argv, pipeFds[1], child);
    ::close(pipeFds[1]);
    if (!spawned) {
        ::close(pipeFds[0]);
        return false;
    }
    // One deadline covers both reading and waiting for the exit; a negative timeout counts as 0.
    uint64_t deadline = monotonic_milliseconds() + static_cast<uint64_t>(std::max(timeoutMilliseconds, 0));
    bool complete = read_until_closed(pipeFds[0], deadline, output);
    ::close(pipeFds[0]);
    // reap() stands first so that the child is collected even when the output is incomplete, in
    // which case it is killed at once.
    return reap(child, deadline, !complete) && complete;
}

// An empty check brings back the question to the desktop.
void set_association_check_for_test(AssociationCheck check) {
    association_check() = std::move(check);
}

HINSTANCE ShellExecute(HWND, const char* operation, const char* file, const char*, const char* directory,
                       int) {
    if (file == nullptr || *file == '\0') {
        return result(SE_ERR_FNF);
    }
    if (!is_open_operation(operation)) {
        return result(SE_ERR_NOASSOC);
    }
    std::string path = native_document_path(file, directory);
    if (!FileExists(path.c_str())) {
        return result(SE_ERR_FNF);
    }
    const AssociationCheck& check = association_check();
    // Asked before the launch, so that a type without a program gets its own error code.
    if (!(check ? check(path) : desktop_has_program_for(path))) {
        return result(SE_ERR_NOASSOC);
    }
    return result(backend().launch_program({"xdg-open", path}) ? STARTED : 0);
}
