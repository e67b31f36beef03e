// The check every way of making a send entry (drop, paste, batch send-to) passes a file through.
#pragma once

#include <string>

// True, after the message that names it, when `path` is something that cannot be sent as a copy:
// a FIFO, a directory, a device or a file the kernel makes up as it is read (/proc, /sys).
bool RefuseUnsendableFile(const std::string& path);
