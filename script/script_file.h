// The proxy login scripts "pxftp.txt" and "pxhttp.txt" in the program directory, read one line per
// call; the file is opened and closed again for each line.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

constexpr size_t MAX_SCRIPT_LINE = 255;

// Where the checker or the executor stands in its script.
struct ScriptReader {
    HWND owner = nullptr;  // owns the "File open error" box
    std::string path;
    LONG position = 0;       // where the next line starts
    int16_t lineNumber = 0;  // of the line read last; every line counts
};

// "pxhttp.txt" for HTTP, "pxftp.txt" for anything else.
const char* ScriptFileName(int16_t protocol);

// A reader at the first line of the script of `protocol` in `folderPrefix` (ending in '\').
ScriptReader StartScript(HWND owner, const std::string& folderPrefix, int16_t protocol);

// The next line without its end into `line`, and its length (0 for an empty line); -1 at the end of
// the file, or after "File open error" when the file cannot be opened. A line ends at CR LF, LF or
// CR; a longer line keeps its first 255 characters.
int ReadScriptLine(ScriptReader& reader, std::string& line);
