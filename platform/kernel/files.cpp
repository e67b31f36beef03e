// File handles over POSIX descriptors. Descriptors are opened close-on-exec so that programs the
// platform starts never inherit a work file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/posix_io.h"

namespace {

HandleTable<int>& open_files() {
    // Numbering starts at 1 and ends at INT32_MAX, so each number is a positive HFILE and 0 stays
    // free as the table's sign of being full.
    static HandleTable<int> table(1, INT32_MAX);
    return table;
}

int descriptor_of(HFILE file) {
    // The sign is tested before the cast, which would turn a negative handle into a huge table
    // number.
    int* fd = file > 0 ? open_files().find(static_cast<uintptr_t>(file)) : nullptr;
    return fd != nullptr ? *fd : -1;
}

// Takes over the descriptor: it ends up in the table or is closed here when the table has no
// numbers left. A failed open may be passed straight in.
HFILE handle_for(int fd) {
    if (fd < 0) {
        return HFILE_ERROR;
    }
    uintptr_t id = open_files().add(fd);
    if (id == 0) {
        ::close(fd);
        return HFILE_ERROR;
    }
    return static_cast<HFILE>(id);
}

bool is_regular_file(int fd) {
    struct stat status;
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

int access_flags(int mode) {
    static const int flags[] = {O_RDONLY, O_WRONLY, O_RDWR};
    // The low two bits choose the access and the sharing bits drop out: OF_READWRITE |
    // OF_SHARE_DENY_NONE is 0x42, which leaves 2 and so O_RDWR. The value 3 has no meaning and is
    // refused.
    int access = mode & 0x3;
    return access < 3 ? flags[access] : -1;
}

// The position that `origin` stands for, or -1.
off_t origin_position(int fd, int origin) {
    struct stat status;
    switch (origin) {
        case FILE_BEGIN:
            return 0;
        case FILE_CURRENT:
            // Moving by 0 from the current position only reports it.
            return ::lseek(fd, 0, SEEK_CUR);
        case FILE_END:
            return ::fstat(fd, &status) == 0 ? status.st_size : -1;
        default:
            return -1;
    }
}

long read_handle(HFILE file, void* buffer, size_t count) {
    int fd = descriptor_of(file);
    // A null buffer is accepted for a count of 0, where nothing is moved.
    if (fd < 0 || (buffer == nullptr && count > 0)) {
        return -1;
    }
    return static_cast<long>(read_fully(fd, buffer, count));
}

long write_handle(HFILE file, const void* buffer, size_t count) {
    int fd = descriptor_of(file);
    if (fd < 0 || (buffer == nullptr && count > 0)) {
        return -1;
    }
    return static_cast<long>(write_fully(fd, buffer, count));
}

}  // namespace

HFILE _lopen(const char* path, int mode) {
    int access = access_flags(mode);
    if (path == nullptr || access < 0) {
        return HFILE_ERROR;
    }
    int fd = ::open(dos_to_native(path).c_str(), access | O_CLOEXEC);
    // Opening a directory for reading succeeds, so the type has to be checked on the open
    // descriptor.
    if (fd >= 0 && !is_regular_file(fd)) {
        ::close(fd);
        return HFILE_ERROR;
    }
    return handle_for(fd);
}

HFILE _lcreat(const char* path, int attribute) {
    if (path == nullptr) {
        return HFILE_ERROR;
    }
    const mode_t mode = (attribute & ATTR_OWNER_ONLY) ? 0600 : 0666;
    return handle_for(::open(dos_to_native(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
}

namespace {

// Files appended to while appends are held: each stays open until the holding ends, and is used
// only while its name still leads to it (a rewrite renames a new file over it, a removal unlinks it).
struct HeldAppend {
    std::string native;
    int fd = -1;
    // Device and inode together identify the file that was opened, whatever its name leads to
    // later.
    dev_t device = 0;
    ino_t inode = 0;
};

// Bounds the descriptors that a long run of appends can keep open.
constexpr size_t MOST_HELD_APPENDS = 8;
bool holdingAppends = false;
std::vector<HeldAppend> heldAppends;

// Closes and forgets together, so the list holds no closed descriptor. Later entries move down by
// one, so an index beyond this one is stale afterwards.
void close_held_append(size_t at) {
    ::close(heldAppends[at].fd);
    heldAppends.erase(heldAppends.begin() + static_cast<std::ptrdiff_t>(at));
}

// The held descriptor of `native` while its name still leads to it, else -1.
int held_append(const std::string& native) {
    for (size_t i = 0; i < heldAppends.size(); ++i) {
        if (heldAppends[i].native != native) {
            continue;
        }
        struct stat status;
        if (::stat(native.c_str(), &status) == 0 && status.st_dev == heldAppends[i].device &&
            status.st_ino == heldAppends[i].inode) {
            return heldAppends[i].fd;
        }
        // The name now leads to another file or to none. The entry goes, so that the caller opens
        // whatever is there now and the list keeps one entry per name.
        close_held_append(i);
        return -1;
    }
    return -1;
}

// Not blocking, so that a named pipe in the file's place is refused instead of waited on.
int open_for_append(const std::string& native) {
    const int fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    struct stat status;
    // The checks run on the open descriptor, so they concern the very file that will be written.
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    if (holdingAppends) {
        // New entries go to the back, so the first one was opened longest ago; a ninth file closes
        // that one.
        if (heldAppends.size() == MOST_HELD_APPENDS) {
            close_held_append(0);
        }
        // From here the list owns the descriptor. Outside a hold it belongs to AppendFileContents,
        // which closes it after the write.
        heldAppends.push_back({native, fd, status.st_dev, status.st_ino});
    }
    return fd;
}

}  // namespace

void HoldAppendedFiles(bool hold) {
    holdingAppends = hold;
    // Closing from the back spares erase from moving the remaining entries. Starting a hold closes
    // nothing.
    while (!hold && !heldAppends.empty()) {
        close_held_append(heldAppends.size() - 1);
    }
}

BOOL AppendFileContents(const char* path, const std::string& contents) {
    if (path == nullptr) {
        return FALSE;
    }
    const std::string native = dos_to_native(path);
    // This look comes before open_for_append because it also drops a stale entry of the same name.
    const int held = held_append(native);
    const int fd = held >= 0 ? held : open_for_append(native);
    if (fd < 0) {
        return FALSE;
    }
    bool ok = write_fully(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
    if (!holdingAppends) {
        // The close stands first so that it runs even after a failed write; a failure of either
        // makes the result FALSE.
        ok = ::close(fd) == 0 && ok;
    }
    note_write(native, false, contents.size());
    return ok ? TRUE : FALSE;
}

BOOL OverwriteFileContents(const char* path, const std::string& contents) {
    if (path == nullptr) {
        return FALSE;
    }
    const std::string native = dos_to_native(path);
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return FALSE;
    }
    // Written over in place and cut to its new length, never emptied first: ext4 flushes a file
    // emptied by a truncate when it is closed after a write, a disk write per HTTP answer.
    struct stat status;
    const off_t size = static_cast<off_t>(contents.size());
    // The type is checked before the first byte is written. The size compared is the one from
    // before the write: 100 old bytes and 60 new ones need the cut to 60, while 40 old bytes have
    // already grown to 60 through the write.
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
              write_fully(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size()) &&
              (status.st_size <= size || ::ftruncate(fd, size) == 0);
    ok = ::close(fd) == 0 && ok;
    note_write(native, false, contents.size());
    return ok ? TRUE : FALSE;
}

namespace {

int64_t seek_within(HFILE file, int64_t offset, int origin, int64_t largest) {
    int fd = descriptor_of(file);
    off_t base = fd >= 0 ? origin_position(fd, origin) : -1;
    // Subtracting from the limit avoids an overflow that adding could cause. With a limit of
    // 2147483647 and a base of 2147483000, 647 bytes remain, so an offset of 1000 is refused
    // before anything has moved.
    if (base < 0 || offset > largest - static_cast<int64_t>(base)) {
        return HFILE_ERROR;
    }
    int64_t target = static_cast<int64_t>(base) + offset;
    if (target < 0 || ::lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) {
        return HFILE_ERROR;
    }
    return target;
}

}  // namespace

LONG _llseek(HFILE file, LONG offset, int origin) {
    // The limit keeps every accepted position within INT32_MAX, so the cast loses nothing.
    return static_cast<LONG>(seek_within(file, offset, origin, INT32_MAX));
}

int64_t _llseek64(HFILE file, int64_t offset, int origin) {
    return seek_within(file, offset, origin, INT64_MAX);
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    long got = read_handle(file, buffer, count);
    return got < 0 ? LFILE_ERROR : static_cast<UINT>(got);
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    long written = write_handle(file, buffer, count);
    return written < 0 ? LFILE_ERROR : static_cast<UINT>(written);
}

long _hread(HFILE file, void* buffer, long count) {
    // A negative count must be refused before the cast, which would make an enormous size of it.
    return count < 0 ? -1 : read_handle(file, buffer, static_cast<size_t>(count));
}

long _hwrite(HFILE file, const void* buffer, long count) {
    return count < 0 ? -1 : write_handle(file, buffer, static_cast<size_t>(count));
}

HFILE _lclose(HFILE file) {
    int fd = descriptor_of(file);
    if (fd < 0) {
        return HFILE_ERROR;
    }
    // The handle is retired before the close, so it is unknown afterwards even when the close
    // reports an error. The descriptor was copied out above, since removing the entry destroys the
    // table's own.
    open_files().remove(static_cast<uintptr_t>(file));
    return ::close(fd) == 0 ? 0 : HFILE_ERROR;
}
