#include "app/batch/command_line.h"

const char* const USAGE_TEXT =
    "Usage: quorbel [URL...]                         open the main window; each URL is added to\n"
    "                                                the receive list, by the window already\n"
    "                                                running on this program directory if any\n"
    "       quorbel --headless [--profile FILE] [--quiet|--verbose] CMD...\n"
    "\n"
    "Commands (several may follow one another):\n"
    "  add URL               add a URL to the receive list, as the New dialog does\n"
    "                        (with adds alone, by the window running on this\n"
    "                        program directory if any)\n"
    "  send-to URL FILE...   add files to the send list, to be sent to the target URL;\n"
    "                        a folder adds its files, under a remote folder of its name\n"
    "  receive | send        run the receive or the send list\n"
    "  list [receive|send]   print a list (the receive list when not named)\n"
    "\n"
    "Options:\n"
    "  --profile FILE        settings file (default $QUORBEL_PROFILE, else\n"
    "                        $XDG_CONFIG_HOME/quorbel/win.ini)\n"
    "  --quiet               print only the entries that failed and the summary\n"
    "  --verbose             print also the requests and the servers' status lines\n"
    "                        (passwords and Authorization headers are left out)\n"
    "  --help                show this text\n"
    "\n"
    "Output of a run: a line for each status the transfer passes through; on a\n"
    "terminal, a progress line that is updated in place; one final line per entry,\n"
    "such as \"URL: received, saved as FILE\" or \"URL: failed: No_such_file (why)\";\n"
    "at the end a summary on standard error, \"3 entries: 1 received, 2 failed;\n"
    "2 remain in the list\". Not on a terminal (a pipe, a file, cron) there is no\n"
    "progress line and no carriage return.\n"
    "\n"
    "Exit status: 0 when the run's list is empty afterwards, 1 when entries remain,\n"
    "2 on a usage or start-up error.\n";

namespace {

bool is_command_word(const std::string& word) {
    return word == "add" || word == "send-to" || word == "receive" || word == "send" || word == "list";
}

bool is_option(const std::string& word) {
    return word.rfind("--", 0) == 0;
}

// Reads one command and its arguments from `args` at `i`; returns false with `error` set.
bool read_command(const std::vector<std::string>& args, size_t& i, BatchCommand& command,
                  std::string& error) {
    command.name = args[i++];
    const bool more = i < args.size() && !is_option(args[i]);
    if (command.name == "add") {
        if (!more) {
            error = "add needs a URL";
            return false;
        }
        command.args.push_back(args[i++]);
    } else if (command.name == "send-to") {
        // The target URL, then files up to the next command.
        if (more) {
            command.args.push_back(args[i++]);
        }
        while (i < args.size() && !is_option(args[i]) && !is_command_word(args[i])) {
            command.args.push_back(args[i++]);
        }
        if (command.args.size() < 2) {
            error = "send-to needs a target URL and at least one file";
            return false;
        }
    } else if (command.name == "list") {
        // "list send" lists the send list; a word that is no mode is a mistake, not a command.
        if (more && (args[i] == "receive" || args[i] == "send")) {
            command.args.push_back(args[i++]);
        } else if (more && !is_command_word(args[i])) {
            error = "list takes receive or send, not '" + args[i] + "'";
            return false;
        }
    } else if (command.name != "receive" && command.name != "send") {
        error = "unknown command '" + command.name + "'";
        return false;
    }
    return true;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (size_t i = 0; i < args.size();) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.help = true;
            ++i;
        } else if (arg == "--headless") {
            line.headless = true;
            ++i;
        } else if (arg == "--quiet" || arg == "-q") {
            line.verbosity = Verbosity::quiet;
            ++i;
        } else if (arg == "--verbose" || arg == "-v") {
            line.verbosity = Verbosity::verbose;
            ++i;
        } else if (arg == "--profile") {
            if (i + 1 >= args.size()) {
                line.error = "--profile needs a file name";
                return line;
            }
            line.profile = args[i + 1];
            i += 2;
        } else if (arg.rfind("--", 0) == 0) {
            line.error = "unknown option '" + arg + "'";
            return line;
        } else if (!is_command_word(arg)) {
            line.urls.push_back(arg);
            ++i;
        } else {
            BatchCommand command;
            if (!read_command(args, i, command, line.error)) {
                return line;
            }
            line.commands.push_back(command);
        }
    }
    if (line.headless && !line.urls.empty()) {
        line.error = "unknown command '" + line.urls.front() + "'";
    } else if (!line.help && !line.headless && !line.commands.empty()) {
        line.error = "commands need --headless";
    } else if (!line.help && !line.headless && line.verbosity != Verbosity::normal) {
        line.error = "--quiet and --verbose are for --headless runs";
    } else if (!line.help && line.headless && line.commands.empty()) {
        line.error = "--headless needs at least one command";
    }
    return line;
}
