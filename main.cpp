// quorbel: the main window by default, or batch commands with --headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/batch/batch_run.h"
#include "app/batch/command_line.h"

int main(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.help) {
        std::fputs(USAGE_TEXT, stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "quorbel: %s\n%s", line.error.c_str(), USAGE_TEXT);
        return 2;
    }
    if (!line.headless) {
        std::fputs(
            "quorbel: the main window needs the display backend, which this version does not have yet.\n"
            "Use quorbel --headless with commands instead; see quorbel --help.\n",
            stderr);
        return 2;
    }
    return RunBatch(line);
}
