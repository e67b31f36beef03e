// Operations on files by name.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "platform/kernel/kernel.h"
#include "platform/kernel/posix_io.h"

namespace {

bool stat_by_name(const char* path, struct stat& status) {
    return path != nullptr && ::stat(dos_to_native(path).c_str(), &status) == 0;
}

bool is_native_directory(const std::string& nativePath) {
    struct stat status;
    return ::stat(nativePath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

BOOL FileExists(const char* path) {
    struct stat status;
    return stat_by_name(path, status) ? TRUE : FALSE;
}

int64_t FileLength64(const char* path) {
    struct stat status;
    if (!stat_by_name(path, status) || !S_ISREG(status.st_mode)) {
        return -1;
    }
    return static_cast<int64_t>(status.st_size);
}

LONG FileLength(const char* path) {
    struct stat status;
    if (!stat_by_name(path, status) || !S_ISREG(status.st_mode) || status.st_size > INT32_MAX) {
        return -1;
    }
    return static_cast<LONG>(status.st_size);
}

BOOL IsDirectory(const char* path) {
    struct stat status;
    return stat_by_name(path, status) && S_ISDIR(status.st_mode) ? TRUE : FALSE;
}

BOOL MakeDirectory(const char* path) {
    return path != nullptr && ::mkdir(dos_to_native(path).c_str(), 0777) == 0 ? TRUE : FALSE;
}

BOOL RenameFile(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) {
        return FALSE;
    }
    std::string target = dos_to_native(to);
    struct stat status;
    if (::lstat(target.c_str(), &status) == 0) {
        return FALSE;
    }
    return ::rename(dos_to_native(from).c_str(), target.c_str()) == 0 ? TRUE : FALSE;
}

BOOL RemoveFile(const char* path) {
    return path != nullptr && ::unlink(dos_to_native(path).c_str()) == 0 ? TRUE : FALSE;
}

BOOL RemoveDirectory(const char* path) {
    return path != nullptr && ::rmdir(dos_to_native(path).c_str()) == 0 ? TRUE : FALSE;
}

bool make_directories(const std::string& nativePath, mode_t mode) {
    if (nativePath.empty() || is_native_directory(nativePath)) {
        return !nativePath.empty();
    }
    size_t end = nativePath.find_last_not_of('/');
    size_t slash = end == std::string::npos ? std::string::npos : nativePath.rfind('/', end);
    if (slash != std::string::npos && slash > 0) {
        make_directories(nativePath.substr(0, slash), mode);  // a failure shows in the mkdir below
    }
    ::mkdir(nativePath.c_str(), mode);
    return is_native_directory(nativePath);
}
