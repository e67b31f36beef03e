// The string table: the help texts of the commands that the status line shows from here.
#include "platform/core/resource_types.h"
#include "resources/ids.h"

namespace {

// Each row carries its number, so the table needs no particular order and gaps such as 52 to 59
// cost nothing.
struct StringEntry {
    UINT id;
    const char* text;
};

// Exit and the system menu's Close share a wording but keep separate rows, so either can be
// changed alone.
constexpr StringEntry STRINGS[] = {
    {IDS_HELP_CONTENTS, "Display context sensitive help"},
    {IDS_EXIT, "Exit from this program"},
    {IDS_RECEIVE, "Download files from remote"},
    {IDS_RECEIVE_IN_SEND_MODE, "Upload files to remote"},
    {IDS_ABOUT, "About this program"},
    {IDS_SYSTEM_SIZE, "Change ftp window size"},
    {IDS_SYSTEM_MAXIMIZE, "Enlarge ftp window to fill screen"},
    {IDS_SYSTEM_MINIMIZE, "Iconize ftp window"},
    {IDS_SYSTEM_CLOSE, "Exit from this program"},
    {IDS_SYSTEM_RESTORE, "Restore ftp window to normal size"},
    {IDS_SYSTEM_TASKLIST, "Switch to another task"},
    {IDS_SYSTEM_MOVE, "Change ftp window position"},
};

}  // namespace

// The first match wins, so a number must not occur twice. The 0 that COMMAND_TEXTS uses for "no
// entry" is not in the table and gives nullptr.
const char* find_string_resource(UINT id) {
    for (const StringEntry& entry : STRINGS) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return nullptr;
}
