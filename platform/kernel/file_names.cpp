// Operations on files by name.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <cstdint>

#include "platform/kernel/kernel.h"
#include "platform/kernel/posix_io.h"

namespace {

// Follows symbolic links, so the callers judge the file a link leads to. ExamineFileToSend reads
// errno after a failure here.
bool stat_by_name(const char* path, struct stat& status) {
    return path != nullptr && ::stat(dos_to_native(path).c_str(), &status) == 0;
}

// Takes a path that is already native and does not convert it, unlike stat_by_name.
bool is_native_directory(const std::string& nativePath) {
    struct stat status;
    return ::stat(nativePath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// File systems whose files the kernel makes up as they are read.
constexpr unsigned long PSEUDO_FILE_SYSTEMS[] = {
    PROC_SUPER_MAGIC,   SYSFS_MAGIC,         DEBUGFS_MAGIC, TRACEFS_MAGIC,  SECURITYFS_MAGIC,
    CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, BPF_FS_MAGIC,  EFIVARFS_MAGIC, PSTOREFS_MAGIC,
};

bool on_pseudo_file_system(int fd) {
    struct statfs system;
    if (::fstatfs(fd, &system) != 0) {
        // When the file system cannot be determined, the file counts as lying on an ordinary one.
        return false;
    }
    // The type of f_type differs between platforms; the cast gives it the type of the table's
    // entries so that equal magic numbers compare equal.
    const auto type = static_cast<unsigned long>(system.f_type);
    return std::find(std::begin(PSEUDO_FILE_SYSTEMS), std::end(PSEUDO_FILE_SYSTEMS), type) !=
           std::end(PSEUDO_FILE_SYSTEMS);
}

// An empty file reads nothing; one that gives bytes anyway has a size that lies.
FileToSend examine_open_file(int fd) {
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        return FileToSend::unreadable;
    }
    if (!S_ISREG(status.st_mode) || on_pseudo_file_system(fd)) {
        return FileToSend::notPlain;
    }
    // Only a size of 0 is put to the test, by trying to read one byte. The read moves the position
    // of this descriptor alone, which ExamineFileToSend closes right afterwards.
    if (status.st_size == 0) {
        char byte;
        const ssize_t got = ::read(fd, &byte, 1);
        if (got < 0) {
            return FileToSend::unreadable;
        }
        if (got > 0) {
            return FileToSend::notPlain;
        }
    }
    return FileToSend::plainFile;
}

}  // namespace

FileToSend ExamineFileToSend(const char* path) {
    struct stat status;
    if (!stat_by_name(path, status)) {
        // ENOTDIR means that a part of the path before the last is no directory, as in
        // "/a/file/x", so nothing can exist under that name. Other errors, such as a folder that
        // may not be searched, say nothing about existence.
        return errno == ENOENT || errno == ENOTDIR ? FileToSend::missing : FileToSend::unreadable;
    }
    if (!S_ISREG(status.st_mode)) {
        return FileToSend::notPlain;
    }
    // A FIFO or device is never opened. Non-blocking, so that a file swapped for a FIFO since the
    // stat cannot hold the open either; the open file itself is examined again.
    const int fd = ::open(dos_to_native(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return FileToSend::unreadable;
    }
    const FileToSend kind = examine_open_file(fd);
    ::close(fd);
    return kind;
}

BOOL FileExists(const char* path) {
    struct stat status;
    return stat_by_name(path, status) ? TRUE : FALSE;
}

int64_t FileLength64(const char* path) {
    struct stat status;
    if (!stat_by_name(path, status) || !S_ISREG(status.st_mode)) {
        // An empty file has length 0, so failure needs a value of its own.
        return -1;
    }
    return static_cast<int64_t>(status.st_size);
}

BOOL GetFileStamp(const char* path, FileStamp* stamp) {
    struct stat status;
    if (stamp == nullptr || !stat_by_name(path, status) || !S_ISREG(status.st_mode)) {
        return FALSE;
    }
    // Seconds and nanoseconds join into one number: 5 s and 20 ns give 5000000020. The change time
    // is kept as well because setting a file's modification time back updates it, so such a
    // rewrite still alters the stamp.
    constexpr int64_t NS = 1000000000;
    *stamp = FileStamp{static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
                       static_cast<int64_t>(status.st_size),
                       static_cast<int64_t>(status.st_mtim.tv_sec) * NS + status.st_mtim.tv_nsec,
                       static_cast<int64_t>(status.st_ctim.tv_sec) * NS + status.st_ctim.tv_nsec};
    return TRUE;
}

LONG FileLength(const char* path) {
    struct stat status;
    // 2147483647 bytes is the largest length returned; one byte more gives -1 instead of a wrapped
    // number.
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
    // The umask takes its bits away from 0777.
    return path != nullptr && ::mkdir(dos_to_native(path).c_str(), 0777) == 0 ? TRUE : FALSE;
}

BOOL RenameFile(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) {
        return FALSE;
    }
    std::string target = dos_to_native(to);
    struct stat status;
    // lstat does not follow links, so a symbolic link that leads nowhere still counts as an
    // existing target. Without this look, rename would replace an existing file silently.
    if (::lstat(target.c_str(), &status) == 0) {
        return FALSE;
    }
    return ::rename(dos_to_native(from).c_str(), target.c_str()) == 0 ? TRUE : FALSE;
}

BOOL RemoveFile(const char* path) {
    // A symbolic link is removed itself; what it leads to stays.
    return path != nullptr && ::unlink(dos_to_native(path).c_str()) == 0 ? TRUE : FALSE;
}

BOOL RemoveDirectory(const char* path) {
    return path != nullptr && ::rmdir(dos_to_native(path).c_str()) == 0 ? TRUE : FALSE;
}

// Creates the missing parents first by calling itself on the path without its last part. The mode,
// less the umask, goes to every level created here, while levels that exist keep theirs. An empty
// path fails and an existing directory succeeds at once.
bool make_directories(const std::string& nativePath, mode_t mode) {
    if (nativePath.empty() || is_native_directory(nativePath)) {
        return !nativePath.empty();
    }
    // Trailing slashes are skipped before the parent is cut off: for "/a/b/c/" the last other
    // character is at 5 and the slash before it at 4, which leaves "/a/b". A slash at 0 ends the
    // recursion, since the root needs no creating.
    size_t end = nativePath.find_last_not_of('/');
    size_t slash = end == std::string::npos ? std::string::npos : nativePath.rfind('/', end);
    if (slash != std::string::npos && slash > 0) {
        make_directories(nativePath.substr(0, slash), mode);  // a failure shows in the mkdir below
    }
    ::mkdir(nativePath.c_str(), mode);
    // The result comes from looking at the path, not from mkdir, so a directory that another
    // process created in the meantime counts as success.
    return is_native_directory(nativePath);
}
