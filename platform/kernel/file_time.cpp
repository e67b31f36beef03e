// A file's modification time, set from the time a server gives for it.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/kernel/kernel.h"

BOOL SetFileModifiedTime(const char* path, int64_t utcSeconds) {
    if (path == nullptr) {
        return FALSE;
    }
    const std::string native = dos_to_native(path);
    // The access time stays as it is: only what the server said is taken.
    struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(utcSeconds), 0}};
    int result = 0;
    do {
        result = ::utimensat(AT_FDCWD, native.c_str(), times, 0);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? TRUE : FALSE;
}
