// The profile: one INI file, read afresh on every call and rewritten whole through a temporary file.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/kernel/ini_text.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/posix_io.h"

namespace {

// Empty means that no path was chosen, and profile_path then works out the default on each call.
std::string chosenPath;

// An unset variable and an empty one both give "", so callers treat them alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// HOME comes first, then the user's entry in the password database, and the current directory when
// neither names a folder.
std::string home_folder() {
    std::string home = environment("HOME");
    if (!home.empty()) {
        return home;
    }
    const passwd* user = ::getpwuid(::getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : ".";
}

std::string default_profile_path() {
    std::string explicitPath = environment("QUORBEL_PROFILE");
    if (!explicitPath.empty()) {
        return explicitPath;
    }
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') {
        config = home_folder() + "/.config";
    }
    return config + "/quorbel/win.ini";
}

// A profile that cannot be read has no keys.
std::optional<std::string> profile_value(const char* section, const char* key) {
    if (section == nullptr || key == nullptr) {
        return std::nullopt;
    }
    std::string text;
    read_whole_file(profile_path(), text);
    return ini_find_value(text, section, key);
}

int profile_number(const std::string& text) {
    size_t i = 0;
    bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        ++i;
    }
    int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The cap is applied at each digit, so a long run of digits cannot overflow. It lies one
        // above INT_MAX to let "-2147483648" through exactly; "99999999999" stops at 2147483648
        // and is clamped to 2147483647 below.
        magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), int64_t{INT_MAX} + 1);
    }
    return static_cast<int>(std::clamp<int64_t>(negative ? -magnitude : magnitude, INT_MIN, INT_MAX));
}

bool make_profile_folder(const std::string& path) {
    size_t slash = path.rfind('/');
    // A bare file name or a file directly under "/" needs no folder made, so both count as
    // success.
    return slash == std::string::npos || slash == 0 || make_directories(path.substr(0, slash), 0700);
}

}  // namespace

void set_profile_path(const std::string& nativePath) {
    chosenPath = nativePath;
}

std::string profile_path() {
    return chosenPath.empty() ? default_profile_path() : chosenPath;
}

int GetProfileInt(const char* section, const char* key, int defaultValue) {
    std::optional<std::string> value = profile_value(section, key);
    return value && !value->empty() ? profile_number(*value) : defaultValue;
}

int GetProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    std::optional<std::string> value = profile_value(section, key);
    std::string text = value ? *value : defaultValue != nullptr ? defaultValue : "";
    // One byte is kept for the terminator: with size 5, the value "quorbel" is cut to "quor" and 4
    // is returned.
    size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

BOOL WriteProfileString(const char* section, const char* key, const char* value) {
    // Stays without a value for a null pointer, which deletes the key, whereas "" is a value and
    // stores an empty entry.
    std::optional<std::string_view> newValue;
    if (value != nullptr) {
        newValue = value;
    }
    if (section == nullptr || key == nullptr || !ini_can_store(section, key, newValue)) {
        return FALSE;
    }
    // Looked up once, so the file read and the file replaced are the same.
    std::string path = profile_path();
    std::string text;
    int error = read_whole_file(path, text);
    // A missing file is no failure here: the text stays empty and the edit starts a new profile.
    if (error != 0 && error != ENOENT) {
        return FALSE;  // rewriting what could not be read would lose it
    }
    std::string updated = ini_with_value(text, section, key, newValue);
    // An edit that changes nothing succeeds without touching the disk, so deleting an absent key
    // creates neither folder nor file.
    if (updated == text) {
        return TRUE;
    }
    return make_profile_folder(path) && replace_native_file(path, updated) ? TRUE : FALSE;
}
