#include "platform/core/controls/controls.h"

#include "platform/core/controls/control_common.h"
#include "platform/core/user.h"

namespace {

struct StandardClass {
    const char* name;
    WNDPROC proc;
    UINT style;
};

const StandardClass STANDARD_CLASSES[] = {
    {"LISTBOX", listbox_proc, CS_DBLCLKS},
    {"COMBOBOX", combobox_proc, CS_DBLCLKS},
    {"EDIT", edit_proc, CS_DBLCLKS},
    {"BUTTON", button_proc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW},
    // A static control keeps only its text and style, both in the window itself; the default
    // handling (text messages, painting that validates) is all it needs.
    {"STATIC", DefWindowProc, 0},
    // Scroll bars serve as spin arrows only; they keep no range or thumb (scrollbar.cpp).
    {"SCROLLBAR", DefWindowProc, 0},
};

}  // namespace

void register_standard_controls() {
    for (const StandardClass& standard : STANDARD_CLASSES) {
        register_system_class(standard.name, standard.proc, standard.style);
    }
}
