// Lines of a file as ReadFileLine divides them (CR LF or LF, at most 1023 bytes taken per line),
// read through a large block instead of a read call per line.
#pragma once

#include <string>

#include "platform/types.h"

// The line at the start of `bytes`, of which `available` are there (at most 1023; fewer only at the
// end of the file): its length without the line end as ReadFileLine returns it (0 for an empty line,
// -2 when nothing is available), and in `taken` the bytes it uses up.
int TakeLine(const char* bytes, int available, int* taken);

class LineCursor {
  public:
    // Starts at the file's current position; the file's own position afterwards is undefined.
    explicit LineCursor(HFILE file);
    // The next line's length, as ReadFileLine; its bytes, without the line end, in `text`.
    int next(std::string* text);
    // The file offset just behind the last line taken.
    LONG position() const { return position_; }

  private:
    void fill();

    HFILE file_;
    std::string block_;
    size_t at_ = 0;
    LONG position_ = 0;
    bool end_ = false;
};
