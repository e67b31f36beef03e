// The toolbar pictures, 62 x 48 pixels in 16 colours, looked up by name.
#include "platform/core/resource_types.h"
#include "platform/kernel/letter_case.h"

#include "resources/bitmaps/delete.xpm"
#include "resources/bitmaps/exitbm.xpm"
#include "resources/bitmaps/filereceivebm.xpm"
#include "resources/bitmaps/helpbm.xpm"
#include "resources/bitmaps/info.xpm"
#include "resources/bitmaps/new.xpm"
#include "resources/bitmaps/paste.xpm"
#include "resources/bitmaps/sendbm.xpm"
#include "resources/bitmaps/setting.xpm"
#include "resources/bitmaps/showlog.xpm"

namespace {

// Pairs a lookup name with its XPM picture. The data pointer refers to the array compiled in from
// the included .xpm file, so a result of the lookup is never to be freed.
struct BitmapEntry {
    const char* name;
    const char* const* data;
};

// The mixed spelling of the names is harmless, because the lookup ignores letter case: "INFO"
// reaches info_xpm just as "info" does.
const BitmapEntry BITMAPS[] = {
    {"NEW", new_xpm},
    {"info", info_xpm},
    {"PASTE", paste_xpm},
    {"DELETE", delete_xpm},
    {"SETTING", setting_xpm},
    {"SHOWLOG", showlog_xpm},
    {"FILERECEIVEBM", filereceivebm_xpm},
    {"EXITBM", exitbm_xpm},
    {"HELPBM", helpbm_xpm},
    {"SENDBM", sendbm_xpm},
};

}  // namespace

// Returns nullptr both for a null name and for one that is not in the table.
const char* const* find_bitmap_resource(const char* name) {
    for (const BitmapEntry& entry : BITMAPS) {
        if (name && equal_ignoring_case(entry.name, name)) {
            return entry.data;
        }
    }
    return nullptr;
}
