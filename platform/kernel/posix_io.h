// POSIX helpers shared by the kernel's file operations. Paths here are native.
#pragma once

#include <sys/types.h>

#include <string>

// Both retry interrupted and partial transfers. The count moved is short only at the end of the
// file or when an error follows some progress; -1 when the error comes before the first byte.
ssize_t read_fully(int fd, void* buffer, size_t count);
ssize_t write_fully(int fd, const void* buffer, size_t count);

// 0, or the errno of the failure (ENOENT for a missing file).
int read_whole_file(const std::string& nativePath, std::string& contents);

// Counts for kernel_watch_writes_for_test.
void note_write(const std::string& nativePath, bool replaced, size_t bytes);

bool replace_native_file(const std::string& nativePath, const std::string& contents);

// Creates the folder and any missing parents with `mode`; true when it exists afterwards.
bool make_directories(const std::string& nativePath, mode_t mode);
