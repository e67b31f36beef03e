// WM_CREATE of the main window: settings, drawing resources, child windows and the first list.
#include "app/child_windows.h"
#include "app/ctl3d_binding.h"
#include "app/main_window.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_file.h"
#include "resources/command_texts.h"
#include "script/script_password.h"
#include "settings/settings.h"
#include "transfer/run_commands.h"
#include "ui/drop_target.h"
#include "ui/panel_drawing.h"
#include "ui/password_dialog.h"
#include "ui/trust_dialogs.h"
#include "url/url.h"
#include "windows/ui_resources.h"

HINSTANCE appInstance;
HWND mainWindow;
MainWindowState mainWindowState;

void AppendDropWindowSystemMenu(HWND hwnd) {
    HMENU systemMenu = GetSystemMenu(hwnd, FALSE);
    AppendMenu(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(systemMenu, MF_STRING, SC_SWITCH_MODE, menu_text(SC_SWITCH_MODE));
    AppendMenu(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(systemMenu, MF_STRING, SC_DROP_HELP, menu_text(SC_DROP_HELP));
}

namespace {

// Two programs on one directory would each rewrite the lists from what they hold, losing the
// other's entries: the second one stops before it reads anything. The first folds in what a crash
// left of finished entries, before anything reads or adds to a list.
bool claim_program_directory() {
    ReadDirectorySettings();
    if (LockProgramDirectory(settings.INSTALLDIR.c_str()) != DirectoryLock::HeldByOther) {
        FoldQueueFile(MODE_RECEIVE);
        FoldQueueFile(MODE_SEND);
        return true;
    }
    MessageBox(nullptr, "Another Quorbel is using this program directory", "Error",
               MB_ICONSTOP | MB_TASKMODAL);
    return false;
}

}  // namespace

LRESULT OnCreate(HWND hwnd, const CREATESTRUCT* create) {
    if (!claim_program_directory()) {
        return -1;
    }
    RECT rect;
    GetWindowRect(hwnd, &rect);
    mainWindowState.savedWindowPos = POINT{rect.left, rect.top};
    appInstance = create->hInstance;
    mainWindowState.menu = settings.WindowMode == 0 ? GetMenu(hwnd) : nullptr;
    BindCtl3d(appInstance);
    SetPasswordQuestion(AskPassword);
    SetHostKeyQuestion(AskHostKeyInWindow);
    SetServerTrustQuestion(AskServerCertificateInWindow);
    SetPassphraseQuestion(AskKeyPassphraseInWindow);
    SetScriptPasswordQuestion(AskLoginScriptPassword);
    ReadSystemColours();
    ReadTransferSettings();
    GetClientRect(hwnd, &mainWindowState.clientRect);
    LoadToolbarBitmaps();
    mainWindow = hwnd;
    uiResources.waitCursor = LoadCursor(nullptr, IDC_WAIT);
    uiResources.greyBrush = CreateSolidBrush(RGB(192, 192, 192));
    CreateListFont();
    ComputeTabStops(hwnd);
    CreateChildWindows(hwnd, appInstance, settings.WindowMode == 0);
    RegisterDropTarget(hwnd);
    LoadQueue(CurrentMode());
    if (settings.WindowMode == 1) {
        AppendDropWindowSystemMenu(hwnd);
    }
    return 0;
}
