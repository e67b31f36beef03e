// The window table shared by the windowing core and the standard controls. Not for the system's code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/messages.h"

struct DialogState;

// The state a standard control keeps; each control kind derives its model from this.
struct ControlModel {
    virtual ~ControlModel() = default;
};

struct WindowClassRecord {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    bool system = false;  // a standard control class, shared by every instance
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClassRecord> windowClass;
    WNDPROC proc = nullptr;
    HWND parent = nullptr;  // child windows only
    HWND owner = nullptr;   // popups and dialogs
    std::vector<HWND> children;
    int id = 0;
    DWORD style = 0;
    std::string text;
    RECT rect{};        // child: in the parent's client coordinates; top-level: screen coordinates
    RECT normalRect{};  // a maximized window's rectangle from before, for its restore
    bool maximized = false;
    bool minimized = false;
    bool invalid = false;
    bool eraseBackground = false;
    bool destroying = false;
    HMENU menu = nullptr;
    HMENU systemMenu = nullptr;
    HINSTANCE instance = nullptr;
    std::unique_ptr<ControlModel> control;
    std::unique_ptr<DialogState> dialog;
};

// nullptr for a handle that is none or no longer a window.
Window* find_window(HWND hwnd);

// Builds the window table if it is not there yet. A static built after it is destroyed before it at
// exit, which a display backend needs: its views look windows up while they are torn down.
void ensure_window_table();

// Pixels at 96 dots per inch as many on the screen: menu bars and default sizes grow with it.
int scaled_to_screen(int pixels);
int menu_bar_height_on_screen();

// The client rectangle's size follows from the window rectangle less the frame the style implies.
RECT nonclient_insets(const Window& window);

// Notifications that standard controls send to their parent.
void notify_parent(HWND control, WORD code);

// The base units of a dialog font in pixels (average character width, character height).
SIZE dialog_base_units(const char* fontName, int points);

// Standard control classes are registered once by the core, shared by every instance.
void register_system_class(const char* name, WNDPROC proc, UINT style);

// The model of a control window, created by the control's WM_CREATE (nullptr before).
template <typename Model>
Model* control_model(HWND hwnd) {
    Window* window = find_window(hwnd);
    return window ? dynamic_cast<Model*>(window->control.get()) : nullptr;
}

// The part of the screen that windows may fill, where a maximized window goes: 1024 x 768 until a
// display backend tells the real one.
RECT screen_work_area();
void set_screen_work_area(const RECT& area);
// Every screen of the display, the first one where the work area lies; one of 1024 x 768 until a
// display backend tells them.
void set_screen_areas(const std::vector<RECT>& screens);

// Every live window, oldest first; the queue looks for invalid windows in this order.
std::vector<HWND> all_windows_in_creation_order();

// Housekeeping when a window goes away.
void forget_window_painting(HWND hwnd);
void kill_window_timers(HWND hwnd);
