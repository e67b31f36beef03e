// Window classes and windows: creation, destruction, geometry, text and long values.
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "platform/backend.h"
#include "platform/core/controls/controls.h"
#include "platform/core/dialog_state.h"
#include "platform/core/user.h"
#include "platform/core/window_internal.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/letter_case.h"

namespace {

constexpr int DEFAULT_X = 40;
constexpr int DEFAULT_Y = 30;
constexpr int DEFAULT_WIDTH = 720;
constexpr int DEFAULT_HEIGHT = 480;
constexpr int CAPTION_HEIGHT = 20;
constexpr int THICK_FRAME = 4;

// Class names match without regard to case.
std::string class_key(const char* name) {
    // A null name becomes the empty key, so look-ups need no check of their own.
    return lower_case(name ? name : "");
}

// The one shared state of this module. Windows are held by pointer, so a Window stays at its
// address while others come and go, until DestroyWindow erases it.
struct WindowRegistry {
    // Keyed by the lower-case name. Windows share the record, so it outlives its entry here as
    // long as a window of the class exists.
    std::map<std::string, std::shared_ptr<WindowClassRecord>> classes;
    // Ordered by handle index, which makes iteration run from the oldest window to the newest.
    std::map<uintptr_t, std::unique_ptr<Window>> windows;
    // Starts at 1 and only grows, so the handle of a destroyed window is not given to a new one.
    uintptr_t nextIndex = 1;
    HWND focus = nullptr;
    bool systemClassesRegistered = false;
};

// Built on first use, which fixes its place in the order of destruction at exit; see
// ensure_window_table.
WindowRegistry& registry() {
    static WindowRegistry instance;
    return instance;
}

void ensure_system_classes() {
    if (!registry().systemClassesRegistered) {
        // Set before registering, so that a class look-up made during registration does not start
        // it again.
        registry().systemClassesRegistered = true;
        register_standard_controls();
    }
}

std::shared_ptr<WindowClassRecord> find_class(const char* name) {
    ensure_system_classes();
    auto it = registry().classes.find(class_key(name));
    return it == registry().classes.end() ? nullptr : it->second;
}

void place_new_window(Window& window, int x, int y, int width, int height) {
    const bool child = window.style & WS_CHILD;
    // x alone decides: when it is CW_USEDEFAULT, the y passed in is ignored. Child windows take
    // their numbers literally.
    if (!child && x == CW_USEDEFAULT) {
        x = DEFAULT_X;
        y = DEFAULT_Y;
    }
    if (!child && width == CW_USEDEFAULT) {
        // As large to the eye on a denser screen, within the screen's free area.
        const RECT area = screen_work_area();
        // At 144 dots per inch the default width is 720 * 144 / 96 = 1080, which a work area 1024
        // wide cuts to 1024. As with x, the width decides for the height too.
        width = std::min(scaled_to_screen(DEFAULT_WIDTH), static_cast<int>(area.right - area.left));
        height = std::min(scaled_to_screen(DEFAULT_HEIGHT), static_cast<int>(area.bottom - area.top));
    }
    window.rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

void unlink_from_parent(Window& window) {
    if (Window* parent = find_window(window.parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
    }
}

// Collects handles first because destroying a window erases it from the map being walked. Windows
// already being destroyed are left out.
std::vector<HWND> owned_windows(HWND owner) {
    std::vector<HWND> owned;
    for (auto& [index, window] : registry().windows) {
        if (window->owner == owner && !window->destroying) {
            owned.push_back(window->handle);
        }
    }
    return owned;
}

LRESULT send_size(HWND hwnd, WPARAM type) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The client rectangle starts at 0, 0, so right and bottom are its width and height.
    return SendMessage(hwnd, WM_SIZE, type, MAKELPARAM(client.right, client.bottom));
}

LRESULT send_move(HWND hwnd) {
    Window* window = find_window(hwnd);
    const RECT insets = nonclient_insets(*window);
    // WM_MOVE reports the client area's corner, not the window's. A window at 40, 30 with a thick
    // frame and a caption but no menu reports 44, 54.
    return SendMessage(hwnd, WM_MOVE, 0,
                       MAKELPARAM(window->rect.left + insets.left, window->rect.top + insets.top));
}

}  // namespace

void ensure_window_table() {
    // The call alone is enough, as it constructs the registry's static.
    registry();
}

// The pointer is good until the window is destroyed. A message handler may do that, so code that
// goes on after SendMessage looks the handle up again.
Window* find_window(HWND hwnd) {
    auto& windows = registry().windows;
    auto it = windows.find(index_from_handle(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

namespace {

RECT& work_area() {
    static RECT area{0, 0, 1024, 768};
    return area;
}

}  // namespace

RECT screen_work_area() {
    return work_area();
}

void set_screen_work_area(const RECT& area) {
    // An empty or inverted area is ignored and the previous one kept, so maximized windows have
    // room.
    if (area.right > area.left && area.bottom > area.top) {
        work_area() = area;
    }
}

namespace {

std::vector<RECT>& screen_areas() {
    static std::vector<RECT> screens{RECT{0, 0, 1024, 768}};
    return screens;
}

}  // namespace

void set_screen_areas(const std::vector<RECT>& screens) {
    // An empty list is ignored, so at least one screen is known.
    if (!screens.empty()) {
        screen_areas() = screens;
    }
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD) {
    const std::vector<RECT>& screens = screen_areas();
    for (size_t i = 0; rect && i < screens.size(); ++i) {
        const RECT& screen = screens[i];
        // Touching edges do not count: a rectangle starting at x = 1024 is not on a screen that
        // ends there. When several screens overlap it, the first in the list wins, not the one
        // with the largest share.
        if (rect->left < screen.right && rect->right > screen.left && rect->top < screen.bottom &&
            rect->bottom > screen.top) {
            // Counted from 1, so that the first screen differs from the answer for none.
            return handle_from_index<HMONITOR>(i + 1);
        }
    }
    return nullptr;
}

namespace {

bool has_caption(const Window& window) {
    // An overlapped window (neither popup nor child) always has its caption.
    return (window.style & WS_CAPTION) == WS_CAPTION || !(window.style & (WS_POPUP | WS_CHILD));
}

}  // namespace

int scaled_to_screen(int pixels) {
    constexpr int STANDARD_DOTS_PER_INCH = 96;
    // Multiplying before dividing keeps the precision, and the result is cut to whole pixels: 20
    // at 120 dots per inch gives 25.
    return pixels * GetDeviceCaps(nullptr, LOGPIXELSY) / STANDARD_DOTS_PER_INCH;
}

int menu_bar_height_on_screen() {
    constexpr int MENU_BAR_HEIGHT = 20;
    return scaled_to_screen(MENU_BAR_HEIGHT);
}

// Example at 96 dots per inch: WS_OVERLAPPEDWINDOW with a menu has 4 on each side and 4 + 20 + 20
// = 44 on top, so a 720 x 480 window has a 712 x 432 client area.
RECT nonclient_insets(const Window& window) {
    RECT insets{0, 0, 0, 0};
    int frame = 0;
    if (window.style & WS_THICKFRAME) {
        frame = THICK_FRAME;
    } else if (window.style & (WS_BORDER | WS_DLGFRAME)) {
        // WS_CAPTION includes WS_DLGFRAME, so a captioned window without a thick frame gets 3.
        frame = (window.style & WS_DLGFRAME) ? 3 : 1;
    }
    insets = RECT{frame, frame, frame, frame};
    if (has_caption(window)) {
        insets.top += CAPTION_HEIGHT;
    }
    // The menu bar counts for top-level windows only.
    if (window.menu && !(window.style & WS_CHILD)) {
        insets.top += menu_bar_height_on_screen();
    }
    return insets;
}

void register_system_class(const char* name, WNDPROC proc, UINT style) {
    auto record = std::make_shared<WindowClassRecord>();
    record->name = name;
    record->proc = proc;
    record->style = style;
    record->system = true;
    registry().classes[class_key(name)] = record;
}

void notify_parent(HWND control, WORD code) {
    Window* window = find_window(control);
    // A control without a parent has nobody to tell. The parent's handler runs before this returns
    // and may destroy the control.
    if (window && window->parent) {
        SendMessage(window->parent, WM_COMMAND, static_cast<WPARAM>(window->id),
                    MAKE_COMMAND_LPARAM(control, code));
    }
}

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
        return 0;
    }
    // The standard controls have to be in the map before the look-up below, or their names would
    // seem free.
    ensure_system_classes();
    const std::string key = class_key(wc->lpszClassName);
    auto existing = registry().classes.find(key);
    // A name registered by the program cannot be taken twice, but a standard control's name can be
    // replaced. Windows that exist already keep the record they were made with.
    if (existing != registry().classes.end() && !existing->second->system) {
        return 0;
    }
    auto record = std::make_shared<WindowClassRecord>();
    record->name = wc->lpszClassName;
    record->style = wc->style;
    record->proc = wc->lpfnWndProc;
    record->instance = wc->hInstance;
    record->icon = wc->hIcon;
    record->cursor = wc->hCursor;
    record->background = wc->hbrBackground;
    record->menuName = wc->lpszMenuName ? wc->lpszMenuName : "";
    registry().classes[key] = record;
    // Nonzero, since the map holds at least the new class. It signals success; classes are looked
    // up by name.
    return static_cast<ATOM>(registry().classes.size());
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
    auto& classes = registry().classes;
    auto it = classes.find(class_key(className));
    // Standard controls cannot be unregistered. Windows of an erased class keep working, as they
    // share its record.
    if (it == classes.end() || it->second->system) {
        return FALSE;
    }
    classes.erase(it);
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* wc) {
    // Finds standard controls too, which lets a caller copy a control's class and procedure. The
    // menu and class names come back null and the extra bytes zero.
    auto record = find_class(className);
    if (!record || !wc) {
        return FALSE;
    }
    *wc = WNDCLASS{record->style,  record->proc,       0,       0,      record->instance, record->icon,
                   record->cursor, record->background, nullptr, nullptr};
    return TRUE;
}

// The window enters the table before WM_CREATE, so that its procedure can already use the handle.
// The display backend, WM_SIZE and WM_MOVE follow only once creation has succeeded, and showing
// comes last.
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    auto windowClass = find_class(className);
    const bool child = style & WS_CHILD;
    // A child needs a live parent; for other windows the parent argument becomes the owner and may
    // be null.
    if (!windowClass || (child && !find_window(parent))) {
        return nullptr;
    }
    auto owned = std::make_unique<Window>();
    Window& window = *owned;
    window.handle = handle_from_index<HWND>(registry().nextIndex++);
    window.windowClass = windowClass;
    window.proc = windowClass->proc;
    // Held back so that ShowWindow at the end sees a change and sends WM_SHOWWINDOW.
    window.style = style & ~WS_VISIBLE;
    window.text = title ? title : "";
    window.instance = instance;
    if (child) {
        window.parent = parent;
        // The menu argument carries the identifier for a child and a menu for other windows, which
        // fall back to their class's menu.
        window.id = static_cast<int>(index_from_handle(menuOrId));
    } else {
        window.owner = parent;
        window.menu =
            menuOrId ? menuOrId
                     : (windowClass->menuName.empty() ? nullptr
                                                      : LoadMenu(instance, windowClass->menuName.c_str()));
    }
    place_new_window(window, x, y, width, height);
    HWND hwnd = window.handle;
    registry().windows[index_from_handle(hwnd)] = std::move(owned);
    if (Window* parentWindow = child ? find_window(parent) : nullptr) {
        parentWindow->children.push_back(hwnd);
    }

    CREATESTRUCT create{param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
                        title, className};
    // A procedure refuses creation by returning -1. The window is then destroyed in the usual way
    // and still gets WM_DESTROY.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The procedure may also have destroyed its own window while handling WM_CREATE.
    if (!IsWindow(hwnd)) {
        return nullptr;
    }
    // Children created during the parent's WM_CREATE have been announced by now, so a backend can
    // hear of a child before its parent.
    backend().window_created(hwnd);
    send_size(hwnd, SIZE_RESTORED);
    send_move(hwnd);
    if (style & WS_VISIBLE) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return hwnd;
}

// Works from the outside in: owned windows, hiding, WM_DESTROY, then the children. The parent's
// procedure can therefore still read its controls while it handles WM_DESTROY.
BOOL DestroyWindow(HWND hwnd) {
    Window* window = find_window(hwnd);
    if (!window || window->destroying) {
        return FALSE;
    }
    // Makes a nested call for the same window return FALSE, for instance from its own WM_DESTROY
    // handler.
    window->destroying = true;
    for (HWND owned : owned_windows(hwnd)) {
        DestroyWindow(owned);
    }
    if (window->style & WS_VISIBLE) {
        ShowWindow(hwnd, SW_HIDE);
    }
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    window = find_window(hwnd);
    // A copy, because each child removes itself from the parent's list as it goes.
    const std::vector<HWND> children = window->children;
    for (HWND child : children) {
        DestroyWindow(child);
    }
    // The focus is dropped without a WM_KILLFOCUS, as the window has already had its WM_DESTROY.
    if (registry().focus == hwnd) {
        registry().focus = nullptr;
    }
    forget_window_painting(hwnd);
    kill_window_timers(hwnd);
    unlink_from_parent(*window);
    // A top-level window owns its menu, so a menu must be detached beforehand if it is to live on.
    if (window->menu && !(window->style & WS_CHILD)) {
        DestroyMenu(window->menu);
    }
    if (window->systemMenu) {
        DestroyMenu(window->systemMenu);
    }
    // Told before the entry is erased, so the backend can still look the window up. After the
    // erase the pointer is dead.
    backend().window_destroyed(hwnd);
    registry().windows.erase(index_from_handle(hwnd));
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    return find_window(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    // Climbs through parents and not owners: a child in a hidden parent is not visible, but a
    // dialog with a hidden owner can be.
    for (Window* window = find_window(hwnd); window; window = find_window(window->parent)) {
        if (!(window->style & WS_VISIBLE)) {
            return FALSE;
        }
    }
    // The loop also ends at once for a handle that is no window, which this tells from a fully
    // visible chain.
    return find_window(hwnd) != nullptr;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* window = find_window(hwnd);
    // Looks at the window's own flag only; a disabled parent does not count.
    return window && !(window->style & WS_DISABLED);
}

BOOL IsIconic(HWND hwnd) {
    Window* window = find_window(hwnd);
    return window && window->minimized;
}

BOOL IsZoomed(HWND hwnd) {
    Window* window = find_window(hwnd);
    return window && window->maximized;
}

// Returns whether the window was visible before, not whether the call succeeded. Visibility is
// dealt with first, then size, so one call can show and maximize.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* window = find_window(hwnd);
    if (!window) {
        return FALSE;
    }
    const BOOL wasVisible = (window->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (show != static_cast<bool>(wasVisible)) {
        // Sent before the style changes, so a handler still sees the old visibility. It may
        // destroy the window, hence the new look-up.
        SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        window = find_window(hwnd);
        if (!window) {
            return wasVisible;
        }
        window->style = show ? (window->style | WS_VISIBLE) : (window->style & ~WS_VISIBLE);
        backend().window_shown(hwnd);
        if (show) {
            InvalidateRect(hwnd, nullptr, TRUE);
        } else if (window->parent) {
            // A hidden child uncovers part of its parent, which has to paint there.
            InvalidateRect(window->parent, nullptr, TRUE);
        }
    }
    if (command == SW_SHOWMAXIMIZED && !window->maximized && !(window->style & WS_CHILD)) {
        window->maximized = true;
        window->minimized = false;
        // Must be saved before the next line overwrites it; restoring reads it back.
        window->normalRect = window->rect;
        window->rect = screen_work_area();
        backend().window_moved(hwnd);
        send_size(hwnd, SIZE_MAXIMIZED);
        InvalidateRect(hwnd, nullptr, TRUE);
    } else if ((command == SW_MINIMIZE || command == SW_SHOWMINIMIZED) && !window->minimized) {
        // The rectangle stays as it is, so leaving the minimized state needs no saved copy.
        window->minimized = true;
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    } else if ((command == SW_RESTORE || command == SW_SHOWNORMAL) &&
               (window->minimized || window->maximized)) {
        window->minimized = false;
        // Reads and clears the flag in one step. Only a maximized window has a saved rectangle to
        // return to; one that was just minimized keeps its current one.
        if (std::exchange(window->maximized, false)) {
            window->rect = window->normalRect;
            backend().window_moved(hwnd);
        }
        send_size(hwnd, SIZE_RESTORED);
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* window = find_window(hwnd);
    if (!window) {
        return FALSE;
    }
    // Kept to find out what changed: moving a 720 x 480 window from 40, 30 to 50, 30 sends WM_MOVE
    // but no WM_SIZE.
    const RECT old = window->rect;
    window->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    backend().window_moved(hwnd);
    if (old.left != x || old.top != y) {
        send_move(hwnd);
    }
    if ((old.right - old.left) != width || (old.bottom - old.top) != height) {
        send_size(hwnd, SIZE_RESTORED);
    }
    if (repaint) {
        InvalidateRect(hwnd, nullptr, TRUE);
        // Looked up again because the WM_MOVE and WM_SIZE handlers have run. The parent repaints
        // the area the child may have left.
        if (Window* moved = find_window(hwnd); moved && moved->parent) {
            InvalidateRect(moved->parent, nullptr, TRUE);
        }
    }
    return TRUE;
}

void GetClientRect(HWND hwnd, RECT* rect) {
    Window* window = find_window(hwnd);
    if (!window || !rect) {
        if (rect) {
            *rect = RECT{0, 0, 0, 0};
        }
        return;
    }
    const RECT insets = nonclient_insets(*window);
    const int width = window->rect.right - window->rect.left - insets.left - insets.right;
    const int height = window->rect.bottom - window->rect.top - insets.top - insets.bottom;
    *rect = RECT{0, 0, std::max(width, 0), std::max(height, 0)};
}

void GetWindowRect(HWND hwnd, RECT* rect) {
    Window* window = find_window(hwnd);
    if (!rect) {
        return;
    }
    if (!window) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    RECT result = window->rect;
    // Each parent adds its client corner. A child at 10, 10 in a window at 40, 30 with insets of 4
    // and 24 lands at 54, 64. Owners add nothing, as owned windows are in screen coordinates
    // already.
    for (Window* parent = find_window(window->parent); parent; parent = find_window(parent->parent)) {
        const RECT insets = nonclient_insets(*parent);
        const int dx = parent->rect.left + insets.left;
        const int dy = parent->rect.top + insets.top;
        result = RECT{result.left + dx, result.top + dy, result.right + dx, result.bottom + dy};
    }
    *rect = result;
}

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    Window* window = find_window(hwnd);
    if (!window) {
        return 0;
    }
    switch (index) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(window->proc);
        case GWL_STYLE:
            return static_cast<LONG_PTR>(window->style);
        case GWL_ID:
            return window->id;
        default:
            return 0;
    }
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Window* window = find_window(hwnd);
    if (!window) {
        return 0;
    }
    // Read before the write, since it is the return value. A 0 can mean failure or a previous
    // value of 0.
    const LONG_PTR previous = GetWindowLong(hwnd, index);
    switch (index) {
        case GWL_WNDPROC:
            // Replaces the procedure of this window alone; the caller keeps the returned one to
            // pass messages on through CallWindowProc.
            window->proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GWL_STYLE:
            // Only stores the bits: no message, repaint or call to the backend follows. Use
            // ShowWindow and EnableWindow for those two states.
            window->style = static_cast<DWORD>(value);
            break;
        case GWL_ID:
            window->id = static_cast<int>(value);
            break;
        default:
            return 0;
    }
    return previous;
}

uintptr_t GetClassWord(HWND hwnd, int index) {
    Window* window = find_window(hwnd);
    if (!window) {
        return 0;
    }
    switch (index) {
        case GCW_STYLE:
            return window->windowClass->style;
        case GCW_HBRBACKGROUND:
            return index_from_handle(window->windowClass->background);
        default:
            return 0;
    }
}

uintptr_t SetClassWord(HWND hwnd, int index, uintptr_t value) {
    Window* window = find_window(hwnd);
    if (!window) {
        return 0;
    }
    const uintptr_t previous = GetClassWord(hwnd, index);
    switch (index) {
        case GCW_STYLE:
            // The record is shared, so the change reaches every window of the class and those
            // created from it later.
            window->windowClass->style = static_cast<UINT>(value);
            break;
        case GCW_HBRBACKGROUND:
            window->windowClass->background = handle_from_index<HBRUSH>(value);
            break;
        default:
            return 0;
    }
    return previous;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* window = find_window(hwnd);
    if (!window) {
        return FALSE;
    }
    const BOOL wasDisabled = (window->style & WS_DISABLED) != 0;
    // Nothing to do when the state already fits. Enabling an enabled window compares true with
    // !false and returns FALSE, which here means that it was not disabled.
    if (static_cast<bool>(enable) == !wasDisabled) {
        return wasDisabled;
    }
    window->style = enable ? (window->style & ~WS_DISABLED) : (window->style | WS_DISABLED);
    backend().window_enabled(hwnd);
    SendMessage(hwnd, WM_ENABLE, enable, 0);
    InvalidateRect(hwnd, nullptr, TRUE);
    return wasDisabled;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    // Goes through a message so that the window's procedure decides what its text is; null is sent
    // as an empty string.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    // Terminated beforehand, so the buffer holds an empty string if the procedure writes nothing.
    buffer[0] = '\0';
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetParent(HWND hwnd) {
    Window* window = find_window(hwnd);
    if (!window) {
        return nullptr;
    }
    // Answers the owner for a window without a parent, so a result does not prove that the window
    // is a child.
    return window->parent ? window->parent : window->owner;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* window = find_window(dialog);
    if (!window) {
        return nullptr;
    }
    for (HWND child : window->children) {
        Window* control = find_window(child);
        // Searches direct children only, in order of creation; of two with the same identifier the
        // earlier one is found.
        if (control && control->id == id) {
            return child;
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* window = find_window(hwnd);
    return window ? window->id : 0;
}

HWND SetFocus(HWND hwnd) {
    HWND previous = registry().focus;
    if (hwnd && !IsWindow(hwnd)) {
        return nullptr;
    }
    if (previous == hwnd) {
        return previous;
    }
    // Changed before the messages go out, so GetFocus already names the new window while the old
    // one handles WM_KILLFOCUS.
    registry().focus = hwnd;
    backend().focus_changed(hwnd);
    if (previous && IsWindow(previous)) {
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    // Checked again because the WM_KILLFOCUS handler may have destroyed the window. A null handle
    // just takes the focus away.
    if (hwnd && IsWindow(hwnd)) {
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus() {
    return registry().focus;
}

// A snapshot of handles: callers may destroy windows while walking it, and must then expect some
// entries to be dead.
std::vector<HWND> all_windows_in_creation_order() {
    std::vector<HWND> handles;
    for (auto& [index, window] : registry().windows) {
        handles.push_back(window->handle);
    }
    return handles;
}

void forget_classes_for_test() {
    auto& classes = registry().classes;
    for (auto it = classes.begin(); it != classes.end();) {
        // Standard controls stay because systemClassesRegistered remains set, so they would not be
        // registered a second time. erase returns the next position, which keeps the loop valid.
        it = it->second->system ? std::next(it) : classes.erase(it);
    }
}
