// The dialog manager: dialogs built from templates, the modal loop, keyboard handling.
#include <cstring>

#include "platform/backend.h"
#include "platform/core/dialog_state.h"
#include "platform/core/keyboard_focus.h"
#include "platform/core/resource_types.h"
#include "platform/core/user.h"
#include "platform/core/window_internal.h"
#include "platform/gdi/gdi.h"

namespace {

// Turns dialog units into pixels: four horizontal units make one unitX and eight vertical ones one
// unitY. With base units of 8 by 13, x(10) is 20 and y(10) is 130 / 8, cut down to 16.
struct PixelScale {
    int unitX;
    int unitY;
    int x(int du) const { return du * unitX / 4; }
    int y(int du) const { return du * unitY / 8; }
};

void ensure_dialog_class() {
    static bool registered = false;
    if (!registered) {
        registered = true;
        register_system_class(DIALOG_CLASS_NAME, dialog_window_proc, 0);
    }
}

// Template positions count from the owner's client corner, given here in screen coordinates;
// without an owner they count from the screen's corner.
POINT owner_client_origin(HWND owner) {
    Window* window = find_window(owner);
    if (!window) {
        return POINT{0, 0};
    }
    RECT rect;
    GetWindowRect(owner, &rect);
    const RECT insets = nonclient_insets(*window);
    return POINT{rect.left + insets.left, rect.top + insets.top};
}

void create_controls(HWND dialog, const DialogTemplate& source, const PixelScale& scale, HINSTANCE instance) {
    for (int i = 0; i < source.controlCount; ++i) {
        const DialogControlTemplate& control = source.controls[i];
        const DWORD style = control.style | WS_CHILD | (control.hidden ? 0 : WS_VISIBLE);
        // For a child window the menu argument carries the control id. The cast to WORD keeps it
        // to 16 bits, so an id of -1 arrives as 65535 and is not sign-extended to pointer size.
        CreateWindow(control.className, control.text, style, scale.x(control.x), scale.y(control.y),
                     scale.x(control.width), scale.y(control.height), dialog,
                     handle_from_index<HMENU>(static_cast<uintptr_t>(static_cast<WORD>(control.id))),
                     instance, nullptr);
    }
}

// Falls back to the first child when none is a visible, enabled tab stop, and to null when the
// dialog has no children.
HWND first_tab_stop(HWND dialog) {
    Window* window = find_window(dialog);
    for (HWND child : window->children) {
        Window* control = find_window(child);
        if ((control->style & WS_TABSTOP) && (control->style & WS_VISIBLE) &&
            !(control->style & WS_DISABLED)) {
            return child;
        }
    }
    return window->children.empty() ? nullptr : window->children.front();
}

// Builds modal and modeless dialogs alike, in a fixed order: hidden window, DialogState, controls,
// WM_INITDIALOG, and only then the showing. The result is null for a missing template, a window
// that could not be created, or a dialog destroyed while it initialised.
HWND build_dialog(HINSTANCE instance, const DialogTemplate* source, HWND owner, DLGPROC proc, LPARAM param,
                  bool modal) {
    if (!source) {
        return nullptr;
    }
    ensure_dialog_class();
    const SIZE units = dialog_base_units(source->fontName, source->fontPoints);
    const PixelScale scale{units.cx, units.cy};
    const POINT origin = owner_client_origin(owner);
    // WS_VISIBLE is held back so that the dialog does not appear before its controls exist and are
    // initialised.
    const DWORD style = (source->style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    HWND dialog = CreateWindow(DIALOG_CLASS_NAME, source->caption, style, origin.x + scale.x(source->x),
                               origin.y + scale.y(source->y), scale.x(source->width), scale.y(source->height),
                               owner, nullptr, instance, nullptr);
    Window* window = find_window(dialog);
    if (!window) {
        return nullptr;
    }
    // The template gives the client size; the frame comes on top of it.
    const RECT insets = nonclient_insets(*window);
    window->rect.right += insets.left + insets.right;
    window->rect.bottom += insets.top + insets.bottom;
    // Messages sent during CreateWindow find no state yet and so get the default handling; the
    // dialog procedure takes part once its pointer is stored here.
    window->dialog = std::make_unique<DialogState>();
    window->dialog->templateName = source->name ? source->name : "";
    window->dialog->proc = proc;
    window->dialog->modal = modal;
    create_controls(dialog, *source, scale, instance);
    // The procedure shows the controls of its variant while it initialises, so the control that
    // gets the focus is chosen afterwards: the first one to type into, as a user expects.
    HWND focus = first_tab_stop(dialog);
    // A false answer means the procedure has placed the focus itself, so it is left where it is.
    if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param) &&
        (focus = first_input_control(dialog))) {
        SetFocus(focus);
    }
    if (!IsWindow(dialog)) {
        return nullptr;
    }
    // A modal dialog is shown whatever its template says, since the caller is held until it ends;
    // a modeless one follows the template's WS_VISIBLE.
    if (modal || (source->style & WS_VISIBLE)) {
        ShowWindow(dialog, SW_SHOW);
    }
    backend().dialog_opened(dialog, find_window(dialog)->dialog->templateName);
    return dialog;
}

DialogState* dialog_state(HWND dialog) {
    Window* window = find_window(dialog);
    return window ? window->dialog.get() : nullptr;
}

// A dialog whose window is gone counts as ended, so the modal loop also stops when the dialog is
// destroyed without EndDialog.
bool dialog_ended(HWND dialog) {
    DialogState* state = dialog_state(dialog);
    return !state || state->ended;
}

// Queued messages are handled first. With the queue empty, the backend may act on the dialog, and
// the loop sleeps only if it did not.
void run_modal_loop(HWND dialog) {
    while (!dialog_ended(dialog)) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
                EndDialog(dialog, IDCANCEL);
                break;
            }
            // A message for a window outside the dialog is refused there and dispatched here, so
            // other windows keep working while the dialog is open.
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            continue;
        }
        if (!backend().act_on_modal_dialog(dialog, dialog_state(dialog)->templateName)) {
            WaitMessage();
        }
    }
}

// Looks at direct children only, and answers IDOK when no button has the default style, whether or
// not such a control exists.
int default_button_id(HWND dialog) {
    Window* window = find_window(dialog);
    for (HWND child : window->children) {
        Window* control = find_window(child);
        if (control->windowClass->name == "BUTTON" && (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return control->id;
        }
    }
    return IDOK;
}

bool is_inside(HWND candidate, HWND dialog) {
    for (HWND h = candidate; h; h = GetParent(h)) {
        if (h == dialog) {
            return true;
        }
    }
    return false;
}

bool is_push_button(HWND hwnd) {
    const Window* control = find_window(hwnd);
    if (!control || control->windowClass->name != "BUTTON") {
        return false;
    }
    const DWORD type = control->style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// As on the desktop, Return presses the push button that has the focus; elsewhere the default one.
int return_key_command(HWND dialog) {
    HWND focus = GetFocus();
    if (focus && GetParent(focus) == dialog && is_push_button(focus) && IsWindowEnabled(focus)) {
        return GetDlgCtrlID(focus);
    }
    // Asked by message so that the dialog procedure can name another default; the id is in the low
    // word of the answer.
    return LOWORD(SendMessage(dialog, DM_GETDEFID, 0, 0));
}

}  // namespace

// A nonzero answer from the dialog procedure ends the handling. The answer to WM_INITDIALOG is
// passed back even when it is zero, because build_dialog decides about the focus by it.
LRESULT dialog_window_proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = dialog_state(hwnd);
    if (state && state->proc) {
        const BOOL handled = state->proc(hwnd, message, wParam, lParam);
        if (message == WM_INITDIALOG || handled) {
            return handled;
        }
    }
    switch (message) {
        case WM_CLOSE:
            // The system menu's Close of a modal dialog is its Cancel; a modeless dialog decides itself.
            if (state && state->modal) {
                PostMessage(hwnd, WM_COMMAND, IDCANCEL,
                            MAKE_COMMAND_LPARAM(GetDlgItem(hwnd, IDCANCEL), BN_CLICKED));
            }
            // Modal and modeless dialogs both stop here, since DefWindowProc would destroy the
            // window.
            return 0;
        case DM_GETDEFID:
            return MAKELONG(default_button_id(hwnd), 0x534B);
        case WM_COMMAND:
        case WM_INITDIALOG:
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

HWND CreateDialogIndirect(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc) {
    return build_dialog(instance, dialog, owner, proc, 0, false);
}

HWND CreateDialog(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc) {
    return CreateDialogIndirect(instance, templateName ? find_dialog_resource(templateName) : nullptr, owner,
                                proc);
}

int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* source, HWND owner, DLGPROC proc,
                           LPARAM param) {
    // Remembered so that an owner that was already disabled, perhaps by another modal dialog, is
    // not enabled when this one ends.
    const BOOL ownerWasEnabled = owner && IsWindowEnabled(owner);
    HWND dialog = build_dialog(instance, source, owner, proc, param, true);
    if (!dialog) {
        return -1;
    }
    if (ownerWasEnabled) {
        // Disabled only once the dialog exists, so a failed build leaves the owner usable.
        EnableWindow(owner, FALSE);
    }
    run_modal_loop(dialog);
    const DialogState* state = dialog_state(dialog);
    // Read before DestroyWindow, while the state can still be reached. A dialog destroyed inside
    // the loop has no state left and counts as cancelled.
    const int result = state ? state->result : IDCANCEL;
    if (ownerWasEnabled) {
        // Enabled before the dialog is destroyed, so that the owner can take the activation back;
        // a disabled window could not.
        EnableWindow(owner, TRUE);
    }
    DestroyWindow(dialog);
    return result;
}

int DialogBoxIndirect(HINSTANCE instance, const DialogTemplate* dialog, HWND owner, DLGPROC proc) {
    return DialogBoxIndirectParam(instance, dialog, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogTemplate* source = templateName ? find_dialog_resource(templateName) : nullptr;
    return DialogBoxIndirectParam(instance, source, owner, proc, param);
}

int DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

// A modal dialog is only marked here: its window lasts until the loop sees the flag and
// DialogBoxIndirectParam destroys it, so the dialog procedure can go on using it after this call.
// A modeless one is hidden and keeps its window and state.
BOOL EndDialog(HWND dialog, int result) {
    DialogState* state = dialog_state(dialog);
    if (!state) {
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    if (!state->modal) {
        ShowWindow(dialog, SW_HIDE);
    }
    return TRUE;
}

// TRUE means the message has been dealt with, dispatching included, so the caller must not
// dispatch it again.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !dialog_state(dialog) || !is_inside(msg->hwnd, dialog)) {
        return FALSE;
    }
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
        const int id = msg->wParam == VK_RETURN ? return_key_command(dialog) : IDCANCEL;
        // Looks to the dialog procedure like a click on the button with that id.
        SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id),
                    MAKE_COMMAND_LPARAM(GetDlgItem(dialog, id), BN_CLICKED));
        return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

SIZE dialog_base_units(const char* fontName, int points) {
    HDC screen = GetDC(nullptr);
    LOGFONT description{};
    // A negative height asks for the character height without internal leading. 8 points at 96
    // dots per inch give 768 / 72, so -10.
    description.lfHeight = -(points * GetDeviceCaps(screen, LOGPIXELSY) / 72);
    description.lfWeight = 400;
    // One byte less than the array is copied, and the zeroed structure supplies the terminator for
    // a long name.
    std::strncpy(description.lfFaceName, fontName ? fontName : "System", sizeof description.lfFaceName - 1);
    HFONT font = CreateFontIndirect(&description);
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(screen, &metrics);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int width = LOWORD(GetTextExtent(screen, alphabet, 52));
    // The font has to leave the device context before it can be deleted.
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    // The text has 52 letters, so width / 26 is twice the average width, and adding 1 before
    // halving rounds it: 390 gives 15 and then 8.
    return SIZE{(width / 26 + 1) / 2, metrics.tmHeight};
}
