/*
 * Loads the control library and keeps its entry points in the shared `ctl3d`, where a null pointer
 * means the call is unavailable; binding comes first, and unbinding returns everything to null.
 */
#include "app/ctl3d_binding.h"

#include "platform/core/user.h"
#include "platform/kernel/kernel.h"

Ctl3dBinding ctl3d;

namespace {

constexpr const char* NOT_INSTALLED = "CTL3DV2.DLL is not properly installed";

Ctl3dBinding::Entry entry(const char* name) {
    // Without a library each lookup gives null, so BindCtl3d shows its message twice, once for
    // each entry it calls.
    if (!ctl3d.library) {
        return nullptr;
    }
    return reinterpret_cast<Ctl3dBinding::Entry>(GetProcAddress(ctl3d.library, name));
}

void call_or_complain(Ctl3dBinding::Entry function, HINSTANCE instance) {
    if (function) {
        function(instance);
    } else {
        MessageBox(nullptr, NOT_INSTALLED, "Info", MB_ICONINFORMATION | MB_TASKMODAL);
    }
}

}  // namespace

void BindCtl3d(HINSTANCE instance) {
    HINSTANCE library = LoadLibrary("CTL3DV2.DLL");
    // Values below 32 are error codes, not modules.
    ctl3d.library = index_from_handle(library) >= 32 ? library : nullptr;
    ctl3d.Ctl3dRegister = entry("Ctl3dRegister");
    ctl3d.Ctl3dUnregister = entry("Ctl3dUnregister");
    ctl3d.Ctl3dColorChange = entry("Ctl3dColorChange");
    ctl3d.Ctl3dAutoSubclass = entry("Ctl3dAutoSubclass");
    call_or_complain(ctl3d.Ctl3dRegister, instance);
    call_or_complain(ctl3d.Ctl3dAutoSubclass, instance);
}

void Ctl3dSysColorChange() {
    if (ctl3d.Ctl3dColorChange) {
        ctl3d.Ctl3dColorChange(nullptr);
    }
}

void UnbindCtl3d(HINSTANCE instance) {
    // Unregistering has to precede FreeLibrary, because the function lives in that module.
    if (ctl3d.Ctl3dUnregister) {
        ctl3d.Ctl3dUnregister(instance);
    }
    if (ctl3d.library) {
        FreeLibrary(ctl3d.library);
    }
    // Clears pointers into the freed module, so a later colour change or second unbind does
    // nothing.
    ctl3d = Ctl3dBinding{};
}
