// Rewrites by temporary file and rename: a crash or a full disk at any point leaves either the old
// contents or the new ones, never a mixture and never nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/posix_io.h"

namespace {

bool failNextRename = false;
std::string watchedPath;
FileWrites watchedWrites;

bool take_rename_failure() {
    bool fail = failNextRename;
    failNextRename = false;
    return fail;
}

// Replacing a symbolic link would cut the link; the file it points at is what gets rewritten.
std::string resolved_target(const std::string& path) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return path;
    }
    std::string target = real;
    std::free(real);
    return target;
}

std::string folder_prefix(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The rename is only durable once the folder entry is on the disk too.
void sync_folder(const std::string& prefix) {
    int fd = ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool fill_temporary(int fd, const std::string& target, const std::string& contents) {
    struct stat old;
    if (::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) {
        return false;
    }
    ssize_t written = write_fully(fd, contents.data(), contents.size());
    return written == static_cast<ssize_t>(contents.size()) && ::fsync(fd) == 0;
}

}  // namespace

bool replace_native_file(const std::string& nativePath, const std::string& contents) {
    std::string target = resolved_target(nativePath);
    std::string prefix = folder_prefix(target);
    std::string pattern = prefix + "." + target.substr(prefix.size()) + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // 0600
    if (fd < 0) {
        return false;
    }
    bool ok = fill_temporary(fd, target, contents);
    ok = ::close(fd) == 0 && ok;
    ok = ok && !take_rename_failure() && ::rename(temporary.data(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.data());
        return false;
    }
    sync_folder(prefix);
    note_write(nativePath, true, contents.size());
    return true;
}

BOOL ReplaceFileContents(const char* path, const std::string& contents) {
    if (path == nullptr) {
        return FALSE;
    }
    return replace_native_file(dos_to_native(path), contents) ? TRUE : FALSE;
}

void note_write(const std::string& nativePath, bool replaced, size_t bytes) {
    if (!watchedPath.empty() && nativePath == watchedPath) {
        watchedWrites.replacements += replaced ? 1 : 0;
        watchedWrites.bytes += static_cast<int64_t>(bytes);
    }
}

void kernel_watch_writes_for_test(const std::string& nativePath) {
    watchedPath = nativePath;
    watchedWrites = FileWrites{};
}

FileWrites kernel_watched_writes_for_test() {
    return watchedWrites;
}

void kernel_fail_next_rename_for_test() {
    failNextRename = true;
}
