/*
 * Takes the program from its first call to its exit code. ProgramEntry has StartProgram build the
 * window, then opens the hand-over channel, adds the command line's URLs and stays in the message
 * loop until WM_QUIT. The window mode ties the steps together: it is read once into the settings,
 * and the window class, the window's style and size and the first focus all follow from it.
 */
#include "app/program_entry.h"

#include "app/command_line_urls.h"
#include "app/drop_window.h"
#include "app/main_window.h"
#include "app/window_geometry.h"
#include "entry/transfer.h"
#include "net/socket_api.h"
#include "platform/core/user.h"
#include "platform/gdi/gdi.h"
#include "platform/shell/hand_over.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "ui/progress_window.h"
#include "windows/main_windows.h"
#include "windows/ui_resources.h"

namespace {

constexpr UINT DROP_WINDOW_CLASS_STYLE =
    CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
constexpr UINT NORMAL_CLASS_STYLE = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
constexpr DWORD DROP_WINDOW_STYLE = WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

// Tries 96, 88 and so on down to 8 and keeps the first size accepted. False means that all twelve
// were refused.
bool size_message_queue() {
    for (int size = 96; size >= 8; size -= 8) {
        if (SetMessageQueue(size)) {
            return true;
        }
    }
    return false;
}

bool register_main_class(HINSTANCE instance) {
    uiResources.arrowCursor = LoadCursor(nullptr, IDC_ARROW);
    // Kept in uiResources because tear_down destroys it when the window goes.
    uiResources.classIcon = LoadIcon(instance, "down");
    const bool dropWindow = settings.WindowMode == 1;
    WNDCLASS wc{};
    wc.style = dropWindow ? DROP_WINDOW_CLASS_STYLE : NORMAL_CLASS_STYLE;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = instance;
    wc.hIcon = uiResources.classIcon;
    wc.hCursor = uiResources.arrowCursor;
    wc.hbrBackground = GetStockObject(dropWindow ? LTGRAY_BRUSH : WHITE_BRUSH);
    wc.lpszMenuName = dropWindow ? nullptr : "File";
    wc.lpszClassName = MAIN_CLASS_NAME;
    return RegisterClass(&wc) != 0;
}

HWND create_main_window(HINSTANCE instance) {
    if (settings.WindowMode == 0) {
        RECT place{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};
        // When nothing usable is remembered, the rectangle is left untouched, so CW_USEDEFAULT
        // still stands in it and Windows picks the place.
        const bool remembered = RememberedWindowRect(&place);
        const int width = remembered ? place.right - place.left : CW_USEDEFAULT;
        const int height = remembered ? place.bottom - place.top : CW_USEDEFAULT;
        return CreateWindow(MAIN_CLASS_NAME, PROGRAM_TITLE, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left,
                            place.top, width, height, nullptr, nullptr, instance, nullptr);
    }
    const POINT size = DropWindowSize();
    return CreateWindow(MAIN_CLASS_NAME, PROGRAM_TITLE, DROP_WINDOW_STYLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        size.x, size.y, nullptr, nullptr, instance, nullptr);
}

}  // namespace

// The exit code tells failures apart: -1 for the message queue, 2 for faulty settings. It stays 0
// when the socket library, the class or the window fails.
HWND StartProgram(HINSTANCE instance, HINSTANCE previous, int showCommand, int* exitCode) {
    *exitCode = 0;
    if (!size_message_queue()) {
        *exitCode = -1;
        return nullptr;
    }
    if (const std::string fault = SettingsFault(); !fault.empty()) {
        MessageBox(nullptr, fault.c_str(), "Error", MB_ICONSTOP | MB_TASKMODAL);
        *exitCode = 2;
        return nullptr;
    }
    if (LoadSocketLibrary() < 0) {
        return nullptr;  // the library has said what is missing
    }
    // Must come before the class is registered and the window created, since both choose their
    // form by it.
    settings.WindowMode = ReadWindowMode();
    // An earlier instance has already registered the class, so a second registration is skipped.
    if (!previous && !register_main_class(instance)) {
        return nullptr;
    }
    ShowRunsInProgressWindow();
    HWND hwnd = create_main_window(instance);
    if (!hwnd) {
        return nullptr;
    }
    ShowWindow(hwnd, showCommand);
    UpdateWindow(hwnd);
    // The keyboard starts in the work list, so no arrow reaches the mode box before a Tab does.
    if (settings.WindowMode == 0) {
        SetFocus(queueList);
    }
    return hwnd;
}

int RunMessageLoop() {
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        // An open modeless dialog sees each message first, for its Tab and Enter keys. What it has
        // handled must not be dispatched a second time.
        if (modelessDialog && IsDialogMessage(modelessDialog, &msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // For WM_QUIT this is the value given to PostQuitMessage, which OnDestroy sets to 0.
    return static_cast<int>(msg.wParam);
}

int ProgramEntry(HINSTANCE instance, HINSTANCE previous, int showCommand,
                 const std::vector<std::string>& urls) {
    int exitCode = 0;
    HWND hwnd = StartProgram(instance, previous, showCommand, &exitCode);
    if (!hwnd) {
        return exitCode;
    }
    ListenForHandOver(hwnd, UM_HAND_OVER);
    // The window exists by now and OnCreate has loaded the queue, so these URLs join the saved
    // entries.
    AddCommandLineUrls(urls);
    return RunMessageLoop();
}
