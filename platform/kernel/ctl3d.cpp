// The three-dimensional control library: the backends read ctl3d_look_enabled when they draw
// dialogs and controls.
#include "platform/kernel/ctl3d.h"

namespace {

bool lookEnabled = false;

BOOL Ctl3dRegister(HINSTANCE) {
    lookEnabled = true;
    return TRUE;
}

BOOL Ctl3dUnregister(HINSTANCE) {
    lookEnabled = false;
    return TRUE;
}

// Nothing to refresh: the look takes the system colours each time it draws.
BOOL Ctl3dColorChange(HINSTANCE) {
    return TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE) {
    lookEnabled = true;
    return TRUE;
}

FARPROC as_entry(CTL3DPROC proc) {
    return reinterpret_cast<FARPROC>(proc);
}

}  // namespace

std::vector<ModuleEntry> ctl3d_module_entries() {
    return {
        {"Ctl3dRegister", as_entry(Ctl3dRegister)},
        {"Ctl3dUnregister", as_entry(Ctl3dUnregister)},
        {"Ctl3dColorChange", as_entry(Ctl3dColorChange)},
        {"Ctl3dAutoSubclass", as_entry(Ctl3dAutoSubclass)},
    };
}

BOOL ctl3d_look_enabled() {
    return lookEnabled ? TRUE : FALSE;
}
