// The string table: the help texts of the commands that the status line shows from here.
#include "platform/core/resource_types.h"

namespace {

struct StringEntry {
    UINT id;
    const char* text;
};

constexpr StringEntry STRINGS[] = {
    {50, "Display context sensitive help"},
    {52, "Exit from this program"},
    {59, "Download files from remote"},
    {60, "Upload files to remote"},
    {68, "About this program"},
    {84, "Change ftp window size"},
    {85, "Enlarge ftp window to fill screen"},
    {86, "Iconize ftp window"},
    {87, "Exit from this program"},
    {88, "Restore ftp window to normal size"},
    {89, "Switch to another task"},
    {90, "Change ftp window position"},
};

}  // namespace

const char* find_string_resource(UINT id) {
    for (const StringEntry& entry : STRINGS) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    return nullptr;
}
