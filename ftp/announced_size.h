// The size of the file that a reply to RETR announces, as in "150 Opening BINARY mode data
// connection for f.bin (2000 bytes)." Servers that announce it give the whole file's size, also
// after REST.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct AnnouncedSize {
    std::string shown;  // the text between the last '(' and "bytes", for the progress window
    int64_t bytes;      // the number it starts with, 0 when it starts with none
};

// Nothing when the text has no '(' followed by "bytes" (in any letter case), or announces more
// than a 64-bit size holds.
std::optional<AnnouncedSize> FindAnnouncedSize(const std::string& replyText);
