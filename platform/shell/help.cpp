/*
 * Shows HTML help in a web browser. WinHelp has help_page_for choose a page, either one beside the
 * help file or the program's own index, turns it into a file URL and passes that to the first
 * browser help_browser finds. The lookups keep no state, so each call searches the disk and the
 * environment afresh.
 */
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"

namespace {

std::string executable_directory() {
    char path[PATH_MAX];
    // readlink writes no terminating NUL, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return ".";
    }
    std::string text(path, static_cast<size_t>(length));
    return text.substr(0, text.rfind('/'));
}

std::string program_help_index() {
    const std::string exe = executable_directory();
    // The first candidate that exists wins, so help beside the executable goes before a shared
    // folder.
    for (const std::string& candidate :
         {exe + "/help/index.html", exe + "/../help/index.html", exe + "/../share/quorbel/help/index.html"}) {
        if (FileLength(candidate.c_str()) >= 0) {
            return candidate;
        }
    }
#ifdef QUORBEL_HELP_DIR
    // The last resort is returned without a check, so callers may get a page that does not exist.
    return std::string(QUORBEL_HELP_DIR) + "/index.html";
#else
    return exe + "/help/index.html";
#endif
}

bool on_path(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return access(name.c_str(), X_OK) == 0;
    }
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "";
    // The bound is <= so that an empty last entry still counts as the current folder: for "/bin:"
    // the second round starts at 5, the size, and tries ".".
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        end = end == std::string::npos ? folders.size() : end;
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        if (access((folder + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// The desktop's opener first; where a desktop lacks it, the system's browser and then the user's
// own choice. $BROWSER may list several, separated by colons: the first one that is there serves.
std::optional<std::string> help_browser() {
    for (const char* name : {"xdg-open", "x-www-browser", "sensible-browser"}) {
        if (on_path(name)) {
            return name;
        }
    }
    const char* chosen = std::getenv("BROWSER");
    const std::string browsers = chosen ? chosen : "";
    for (size_t start = 0; start < browsers.size();) {
        size_t end = browsers.find(':', start);
        end = end == std::string::npos ? browsers.size() : end;
        const std::string name = browsers.substr(start, end - start);
        // The entry is launched as a single argument, so one with a blank in it, such as a command
        // with options, is passed over.
        if (!name.empty() && name.find(' ') == std::string::npos && on_path(name)) {
            return name;
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::string help_page_for(const std::string& helpFile) {
    std::string native = dos_to_native(helpFile);
    const size_t dot = native.rfind('.');
    const size_t slash = native.rfind('/');
    // Only a dot after the last slash starts an extension: "docs/v1.2/guide" keeps its dot and
    // becomes "docs/v1.2/guide.html".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        native.erase(dot);
    }
    native += ".html";
    return FileLength(native.c_str()) >= 0 ? native : program_help_index();
}

BOOL WinHelp(HWND owner, const char* helpFile, UINT command, DWORD data) {
    if (command == HELP_QUIT) {
        return TRUE;
    }
    std::string url = "file://" + help_page_for(helpFile ? helpFile : "");
    // Context 42 gives "#context-42"; other commands open the page at its top.
    if (command == HELP_CONTEXT) {
        url += "#context-" + std::to_string(data);
    }
    const std::optional<std::string> browser = help_browser();
    if (!browser) {
        MessageBox(owner,
                   "The help cannot be shown: no web browser was found (xdg-open, x-www-browser, "
                   "sensible-browser or $BROWSER)",
                   "Help", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        return FALSE;
    }
    return backend().launch_program({*browser, url}) ? TRUE : FALSE;
}
