// DOS-style names on the one native file system. Every drive letter is the root, so names the
// system builds from its program directory ("C:\home\ann\q\urlr.txt") reach the native files.
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/letter_case.h"

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool has_drive_prefix(const std::string& path) {
    const char letter = path.empty() ? 0 : lower_letter(path[0]);
    return path.size() >= 2 && letter >= 'a' && letter <= 'z' && path[1] == ':';
}

std::string working_directory() {
    std::vector<char> buffer(256);
    // ERANGE means that the buffer is too small, so it doubles and tries again; another error
    // gives an empty string.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace

// Drops the drive and folds runs of separators into one slash: "C:\home\\ann" becomes "/home/ann".
// A bare "C:" becomes "/", while "C:notes" becomes the relative "notes". A trailing separator is
// kept.
std::string dos_to_native(const std::string& path) {
    std::string rest = has_drive_prefix(path) ? path.substr(2) : path;
    std::string native = has_drive_prefix(path) && rest.empty() ? "/" : "";
    for (char c : rest) {
        if (!is_separator(c)) {
            native += c;
        } else if (native.empty() || native.back() != '/') {
            native += '/';
        }
    }
    return native;
}

// Rebuilds the path from its non-empty parts, so repeated and trailing separators vanish:
// "/home//ann/" becomes "C:\home\ann" and "a/b" becomes "a\b". The root has no parts and becomes
// "C:" alone.
std::string native_to_dos(const std::string& path) {
    bool absolute = !path.empty() && is_separator(path[0]);
    std::string body;
    size_t start = 0;
    while (start < path.size()) {
        size_t end = start;
        while (end < path.size() && !is_separator(path[end])) {
            ++end;
        }
        if (end > start) {
            body += !body.empty() || absolute ? "\\" : "";
            body.append(path, start, end - start);
        }
        start = end + 1;
    }
    return absolute ? "C:" + body : body;
}

int GetCurrentDrive() {
    return 3;
}

std::string GetCurrentDirectoryOfDefaultDrive() {
    std::string cwd = working_directory();
    if (cwd.empty() || cwd[0] != '/') {
        return std::string();
    }
    std::string dos = native_to_dos(cwd);  // "C:" or "C:\dir..."
    // Skips the three characters of "C:\", so "C:\home" gives "home". The root gives an empty
    // string, just as a failure does.
    return dos.size() > 3 ? dos.substr(3) : std::string();
}
