// What the GUI tests drive: a private Xvfb display, the real quorbel binary on it, xdotool for the
// user's hands and ImageMagick's import for what the screen shows.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using std::chrono::milliseconds;

// True when every program is on the PATH.
bool programs_installed(const std::vector<std::string>& names);

// Checks `condition` until it holds or the bound passes; true when it held.
bool wait_until(const std::function<bool()>& condition, milliseconds bound);

// A child in its own process group, killed with the test that started it.
class TestProcess {
  public:
    // Runs argv in `folder` with `environment` ("NAME=value") added, output to outputPath.
    static std::unique_ptr<TestProcess> start(const std::vector<std::string>& argv, const std::string& folder,
                                              const std::vector<std::string>& environment,
                                              const std::string& outputPath);
    ~TestProcess();
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;

    // The exit status once it has ended within the bound (128 + signal for a killed one).
    std::optional<int> wait_exit(milliseconds bound);

  private:
    TestProcess(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
    bool reap();

    pid_t pid_;
    int pidfd_;
    std::optional<int> status_;
};

// Xvfb on a display number it picks itself (-displayfd), stopped with the object.
class XServer {
  public:
    static std::unique_ptr<XServer> start(const std::string& folder, const std::string& screen = "1024x768",
                                          int dotsPerInch = 96);
    const std::string& display() const { return display_; }

  private:
    XServer(std::unique_ptr<TestProcess> process, std::string display)
        : process_(std::move(process)), display_(std::move(display)) {}
    std::unique_ptr<TestProcess> process_;
    std::string display_;
};

// openbox on a display, ready once it has claimed the screen; without a window manager dialogs
// never get the keyboard focus.
class WindowManager {
  public:
    static std::unique_ptr<WindowManager> start(const std::string& display, const std::string& folder);

  private:
    explicit WindowManager(std::unique_ptr<TestProcess> process) : process_(std::move(process)) {}
    std::unique_ptr<TestProcess> process_;
};

struct WindowBox {
    int x, y, w, h;
};

// The user at the display.
class Desk {
  public:
    explicit Desk(std::string display) : display_(std::move(display)) {}

    // The first visible window whose whole title is `title`, waited for within the bound.
    std::optional<std::string> wait_window(const std::string& title, milliseconds bound) const;
    bool wait_window_gone(const std::string& title, milliseconds bound) const;
    std::optional<WindowBox> geometry(const std::string& window) const;

    void click(const std::string& window, int x, int y, int button = 1) const;  // x, y inside the window
    void double_click(const std::string& window, int x, int y) const;
    void resize(const std::string& window, int w, int h) const;
    void type(const std::string& text) const;
    void key(const std::string& name) const;  // xdotool's key names: Return, Escape, ctrl+a
    void key_down(const std::string& name) const;
    void key_up(const std::string& name) const;
    void mouse_down(const std::string& window, int x, int y) const;
    void move_mouse(const std::string& window, int x, int y) const;
    void mouse_up() const;
    void wheel(int button) const;  // 4 up, 5 down, 6 left, 7 right
    // xclip holds the text in `selection` ("clipboard" or "primary"); after `answers` requests (0:
    // no limit) it ends, and the selection has no owner.
    void set_clipboard(const std::string& text, const std::string& selection = "clipboard",
                       int answers = 0) const;
    std::string clipboard() const;
    // Screen rows y..y+h-1 between x and x+w-1 that hold a dark pixel, counted as runs: the text
    // lines drawn there.
    int dark_runs(int x, int y, int w, int h) const;
    // Dark pixels in each column of a rectangle, left to right.
    std::vector<int> dark_columns(int x, int y, int w, int h) const;
    void screenshot(const std::string& path) const;
    // The colour of a screen pixel as "#RRGGBB".
    std::string pixel(int x, int y) const;
    // A property of a window as xprop prints it ("" when it has none).
    std::string property(const std::string& window, const std::string& name) const;
    // What the window manager's close box asks: WM_DELETE_WINDOW.
    bool ask_to_close(const std::string& window) const;

  private:
    std::string run(const std::string& command) const;
    std::string grey_pixels(int x, int y, int w, int h) const;
    std::string display_;
};
