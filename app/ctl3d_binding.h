// The optional three-dimensional control library, bound at run time.
#pragma once

#include "platform/types.h"

struct Ctl3dBinding {
    HINSTANCE library = nullptr;  // none when it could not be loaded
    using Entry = BOOL (*)(HINSTANCE);
    Entry Ctl3dRegister = nullptr;
    Entry Ctl3dUnregister = nullptr;
    Entry Ctl3dColorChange = nullptr;
    Entry Ctl3dAutoSubclass = nullptr;
};

extern Ctl3dBinding ctl3d;

void BindCtl3d(HINSTANCE instance);  // start-up: a message for each missing entry it calls
void Ctl3dSysColorChange();
void UnbindCtl3d(HINSTANCE instance);
