/*
 * Finds the HTML page for a help file and has the desktop open it as a file URL. A page beside the
 * help file wins; otherwise the program's own index is looked for around the executable.
 */
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/backend.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"

namespace {

std::string executable_directory() {
    char path[PATH_MAX];
    // readlink writes no NUL, so the text is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return ".";
    }
    std::string text(path, static_cast<size_t>(length));
    return text.substr(0, text.rfind('/'));
}

std::string program_help_index() {
    const std::string exe = executable_directory();
    for (const std::string& candidate :
         {exe + "/help/index.html", exe + "/../help/index.html", exe + "/../share/quorbel/help/index.html"}) {
        if (FileLength(candidate.c_str()) >= 0) {
            return candidate;
        }
    }
#ifdef QUORBEL_HELP_DIR
    // The last resort is returned without checking that it exists.
    return std::string(QUORBEL_HELP_DIR) + "/index.html";
#else
    return exe + "/help/index.html";
#endif
}

}  // namespace

std::string help_page_for(const std::string& helpFile) {
    std::string native = dos_to_native(helpFile);
    const size_t dot = native.rfind('.');
    const size_t slash = native.rfind('/');
    // Only a dot after the last slash starts an extension: "/docs/manual.hlp" becomes
    // "/docs/manual.html", and "/docs.v2/manual" becomes "/docs.v2/manual.html".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        native.erase(dot);
    }
    native += ".html";
    return FileLength(native.c_str()) >= 0 ? native : program_help_index();
}

BOOL WinHelp(HWND, const char* helpFile, UINT command, DWORD data) {
    // The page belongs to the browser, so there is nothing to close here.
    if (command == HELP_QUIT) {
        return TRUE;
    }
    std::string url = "file://" + help_page_for(helpFile ? helpFile : "");
    if (command == HELP_CONTEXT) {
        // Context 42 opens the page at "#context-42".
        url += "#context-" + std::to_string(data);
    }
    return backend().launch_program({"xdg-open", url}) ? TRUE : FALSE;
}
