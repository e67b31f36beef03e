#include "script/script_file.h"

#include "platform/core/user.h"
#include "platform/kernel/kernel.h"
#include "url/url.h"

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

bool read_byte(HFILE file, char& byte) {
    return _lread(file, &byte, 1) == 1;
}

// Reads from the reader's position to the end of the line and moves the position past it.
// False when the file ends before the line has a single byte.
bool read_line(HFILE file, ScriptReader& reader, std::string& line) {
    if (_llseek(file, reader.position, FILE_BEGIN) == HFILE_ERROR) {
        return false;
    }
    LONG consumed = 0;
    char byte = 0;
    bool any = false;
    while (read_byte(file, byte)) {
        any = true;
        ++consumed;
        if (byte == LF) {
            break;
        }
        if (byte == CR) {
            // Only an LF belongs to the line end; anything else starts the next line.
            char next = 0;
            if (read_byte(file, next) && next == LF) {
                ++consumed;
            }
            break;
        }
        if (line.size() < MAX_SCRIPT_LINE) {
            line += byte;
        }
    }
    reader.position += consumed;
    return any;
}

}  // namespace

const char* ScriptFileName(int16_t protocol) {
    return protocol == PROTOCOL_HTTP ? "pxhttp.txt" : "pxftp.txt";
}

ScriptReader StartScript(HWND owner, const std::string& folderPrefix, int16_t protocol) {
    ScriptReader reader;
    reader.owner = owner;
    reader.path = folderPrefix + ScriptFileName(protocol);
    return reader;
}

int ReadScriptLine(ScriptReader& reader, std::string& line) {
    line.clear();
    const HFILE file = _lopen(reader.path.c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        MessageBox(reader.owner, "File open error", "Error", MB_TASKMODAL | MB_ICONSTOP);
        return -1;
    }
    const bool read = read_line(file, reader, line);
    _lclose(file);
    if (!read) {
        return -1;
    }
    reader.lineNumber += 1;
    return static_cast<int>(line.size());
}
