// Line ends of text sent in FTP's ASCII type: CR LF on the wire, LF in a file on this system. Both
// directions carry their state from one block to the next, since a CR LF may be split between two.
#pragma once

#include <cstddef>

// Wire to file: each CR LF becomes LF; any other CR stays.
class WireTextReader {
  public:
    // Converts `count` bytes at `wire` into `local`, which may start one byte before `wire` (so
    // that a block converts in place); returns the bytes written, at most count + 1.
    size_t convert(const char* wire, size_t count, char* local);
    // At the end of the data: the CR held back in case an LF followed, 0 or 1 bytes into `local`.
    size_t finish(char* local);

  private:
    bool heldReturn_ = false;
};

// File to wire: each LF not preceded by CR becomes CR LF.
class WireTextWriter {
  public:
    // Converts `count` bytes at `local` into `wire`, which has room for 2 * count bytes; returns
    // the bytes written.
    size_t convert(const char* local, size_t count, char* wire);

  private:
    bool afterReturn_ = false;
};
