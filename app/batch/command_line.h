// The command line: the window by default, or batch commands on the headless backend.
#pragma once

#include <string>
#include <vector>

#include "app/batch/batch_terminal.h"

struct BatchCommand {
    std::string name;               // add, send-to, receive, send, list
    std::vector<std::string> args;  // add: URL; send-to: URL FILE...; list: [receive|send]
};

struct CommandLine {
    bool help = false;
    bool headless = false;
    std::string profile;  // empty: the default profile location
    Verbosity verbosity = Verbosity::normal;
    std::vector<BatchCommand> commands;
    std::vector<std::string> urls;  // without --headless: URLs for the receive list
    std::string error;              // set when the line cannot be used
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
extern const char* const USAGE_TEXT;
