/*
 * Moves bytes between POSIX descriptors and memory, hiding interrupted calls and short transfers.
 * Reading and writing a given count share one loop, which differs only in the step passed to it,
 * while reading a whole file has its own loop so that an error after some data is still reported.
 */
#include "platform/kernel/posix_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

template <typename Step>
ssize_t transfer_fully(size_t count, Step step) {
    size_t done = 0;
    while (done < count) {
        ssize_t moved = step(done);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved < 0) {
            // Progress counts for more than the error: if 100 of 300 bytes moved before the
            // failure, the result is 100, not -1.
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        if (moved == 0) {
            break;
        }
        done += static_cast<size_t>(moved);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

ssize_t read_fully(int fd, void* buffer, size_t count) {
    char* bytes = static_cast<char*>(buffer);
    return transfer_fully(count, [&](size_t done) { return ::read(fd, bytes + done, count - done); });
}

ssize_t write_fully(int fd, const void* buffer, size_t count) {
    const char* bytes = static_cast<const char*>(buffer);
    return transfer_fully(count, [&](size_t done) { return ::write(fd, bytes + done, count - done); });
}

int read_whole_file(const std::string& nativePath, std::string& contents) {
    contents.clear();
    int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    // Plain reads: a short count must not be taken for the end when an error follows it.
    char chunk[65536];
    int error = 0;
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Saved at once, because close may overwrite errno.
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        contents.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return error;
}
