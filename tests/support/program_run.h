// Runs the real quorbel binary in a folder and collects what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/temp_folder.h"

struct ProgramRun {
    int status;
    std::string output;
};

// Status of a run that was stopped because it took longer than it was given.
inline constexpr int RUN_TIMED_OUT = 124;

// Runs quorbel with `args` in `folder`; standard input is `input`, output and errors are collected.
// With `seconds` above 0 the run is stopped after that long, with status RUN_TIMED_OUT. A `launcher`
// ("setpriv ...") runs the binary under another user.
inline ProgramRun run_program_in(const TempFolder& folder, const std::string& args,
                                 const std::string& input = "", int seconds = 0,
                                 const std::string& launcher = "") {
    write_file(folder.path("stdin"), input);
    const std::string bound = seconds > 0 ? "timeout -k 5 " + std::to_string(seconds) + " " : "";
    const std::string command = "cd '" + folder.path() + "' && " + bound + launcher + " '" + QUORBEL_BINARY +
                                "' " + args + " <stdin 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    const int status = pipe ? pclose(pipe) : -1;
    return ProgramRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// `args` follow "--headless --profile FOLDER/p.ini".
inline ProgramRun run_quorbel_in(const TempFolder& folder, const std::string& args,
                                 const std::string& input = "", int seconds = 0) {
    return run_program_in(folder, "--headless --profile '" + folder.path("p.ini") + "' " + args, input,
                          seconds);
}
