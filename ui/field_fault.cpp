#include "ui/field_fault.h"

#include "platform/core/user.h"

void RefuseField(HWND dialog, int field, const char* fault) {
    MessageBeep(0);
    MessageBox(dialog, fault, "Error", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
    HWND control = GetDlgItem(dialog, field);
    SetFocus(control);
    SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}
