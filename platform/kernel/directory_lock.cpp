#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/kernel/kernel.h"

namespace {

int lockFile = -1;

}  // namespace

DirectoryLock LockProgramDirectory(const char* directory) {
    UnlockProgramDirectory();
    const std::string path = dos_to_native(std::string(directory) + "\\" + PROGRAM_DIRECTORY_LOCK_NAME);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A directory we may only read still tells us whether someone else works in it.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        return DirectoryLock::Unavailable;
    }
    // flock, not fcntl: its lock belongs to this open file, so closing another descriptor of the
    // same file elsewhere in the process cannot drop it.
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? DirectoryLock::HeldByOther : DirectoryLock::Unavailable;
    }
    lockFile = fd;
    return DirectoryLock::Held;
}

void UnlockProgramDirectory() {
    if (lockFile >= 0) {
        ::close(lockFile);
        lockFile = -1;
    }
}
