// quorbel: the main window by default, or batch commands with --headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/batch/batch_run.h"
#include "app/batch/command_line.h"

#ifdef QUORBEL_WITH_FLTK
#include <cstdlib>

#include "app/command_line_urls.h"
#include "app/program_entry.h"
#include "platform/core/messages.h"
#include "platform/fltk/fltk_backend.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/hand_over.h"

namespace {

// Hands the URLs to the window already running on this program directory, or opens one.
int run_windowed(const CommandLine& line) {
    if (!line.profile.empty()) {
        set_profile_path(line.profile);
    }
    std::string error;
    // HANDED_OVER ends this process with 0, as the running window has the URLs, and FAILED ends it
    // with 2. After any other result this process goes on as the window, and each later return has
    // to call EndHandOver first.
    const HandOverResult handOver = ClaimOrHandOver(HandOverDirectory(), line.urls, error);
    if (handOver == HandOverResult::HANDED_OVER) {
        return 0;
    }
    if (handOver == HandOverResult::FAILED) {
        std::fprintf(stderr, "quorbel: %s\n", error.c_str());
        return 2;
    }
    // An unset and an empty DISPLAY are treated alike: no backend is made, and the message below
    // blames $DISPLAY. With a name set, a null backend means the display could not be opened, and
    // the message names it.
    const char* display = std::getenv("DISPLAY");
    std::unique_ptr<Backend> backend = display && *display ? make_fltk_backend() : nullptr;
    if (!backend) {
        EndHandOver();
        std::fprintf(stderr,
                     "quorbel: cannot open the X display%s%s; the main window needs one.\n"
                     "Use quorbel --headless with commands instead; see quorbel --help.\n",
                     display && *display ? " " : " ($DISPLAY is not set)",
                     display && *display ? display : "");
        return 2;
    }
    // Ownership moves to set_backend; the local pointer is null from here on.
    set_backend(std::move(backend));
    const int exitCode = ProgramEntry(handle_from_index<HINSTANCE>(1), nullptr, SW_SHOWNORMAL, line.urls);
    EndHandOver();
    return exitCode;
}

}  // namespace
#endif

// Help is looked at before errors, so a command line with both prints the usage to stdout and
// exits with 0. Errors go to stderr with exit code 2, before either mode starts.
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
    // run_windowed exists only in a build with FLTK; without it, the windowed default can only
    // explain itself and exit with 2.
    if (!line.headless) {
#ifdef QUORBEL_WITH_FLTK
        return run_windowed(line);
#else
        std::fputs(
            "quorbel: this build has no display backend (FLTK was not found when it was built).\n"
            "Use quorbel --headless with commands instead; see quorbel --help.\n",
            stderr);
        return 2;
#endif
    }
    return RunBatch(line);
}
