/*
 * Swaps a two-word xdg-open command line for one that names a small HTML page on disk.
 * keeping_url_fragment() decides whether the command qualifies, gets a folder from
 * private_folder() and has write_whole() store the text that forwarding_page() builds. A failure
 * on the way hands back the command line as it came.
 */
#include "platform/fltk/anchored_url.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>

namespace {

// Works in one pass over the input, so the '&' that starts an inserted entity is not escaped
// again.
std::string attribute_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// $XDG_RUNTIME_DIR is the user's own; without it, a folder made for this process.
std::optional<std::string> private_folder() {
    if (const char* runtime = getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        return std::string(runtime);
    }
    static std::string made;
    if (made.empty()) {
        // mkdtemp() replaces the X's in place, so this has to be a writable array. The result is
        // kept in `made`, and later calls reuse the folder.
        char name[] = "/tmp/quorbel-help-XXXXXX";
        if (!mkdtemp(name)) {
            return std::nullopt;
        }
        made = name;
    }
    return made;
}

bool write_whole(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close() comes first so that the descriptor is released even after a failed or short write,
    // both of which count as failure.
    return close(fd) == 0 && written;
}

}  // namespace

std::string forwarding_page(const std::string& url) {
    const std::string target = attribute_text(url);
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
           "<meta http-equiv=\"refresh\" content=\"0; url=" +
           target + "\">\n</head><body><a href=\"" + target + "\">Help</a></body></html>\n";
}

std::vector<std::string> keeping_url_fragment(const std::vector<std::string>& argv) {
    if (argv.size() != 2 || argv[0] != "xdg-open" || argv[1].rfind("file://", 0) != 0 ||
        argv[1].find('#') == std::string::npos) {
        return argv;
    }
    const std::optional<std::string> folder = private_folder();
    const std::string page = folder ? *folder + "/quorbel-help.html" : std::string();
    if (page.empty() || !write_whole(page, forwarding_page(argv[1]))) {
        return argv;
    }
    return {argv[0], page};
}
