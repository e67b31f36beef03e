/*
 * Starts child programs in process groups of their own and works a private X display through them.
 * The X server comes first, then the window manager on its display, then the calls that act as the
 * user, most of which build a shell command and read what it prints. Window geometry and the close
 * request go through Xlib instead, and without the display backend they report failure. Waiting is
 * done by checking a condition again and again up to a bound, so callers learn of a timeout from
 * an empty, null or false result.
 */
#include "tests/gui/gui_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#ifdef QUORBEL_WITH_FLTK
#include <X11/Xlib.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr milliseconds CHECK_INTERVAL{25};

// Stops at zero, because poll takes a negative timeout as no limit. Less than a whole millisecond
// also counts as none left.
int milliseconds_left(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// The shell takes everything between single quotes as it stands, except the quote itself. That one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// Runs in the child after fork and either becomes the program or exits with 127, so a failed start
// shows as an exit status. Its own process group lets the destructor signal its descendants too,
// and the death signal ends it if the parent dies first.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, const std::string& folder,
                             const std::vector<std::string>& environment, const std::string& outputPath) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Opened before the chdir, so a relative path counts from the parent's folder.
    const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int input = ::open("/dev/null", O_RDONLY);
    if (output < 0 || input < 0 || ::chdir(folder.c_str()) != 0) {
        ::_exit(127);
    }
    ::dup2(input, 0);
    ::dup2(output, 1);
    ::dup2(output, 2);
    // putenv keeps the pointer, not a copy; the strings belong to the caller's vector and last
    // until the exec.
    for (const std::string& setting : environment) {
        ::putenv(const_cast<char*>(setting.c_str()));
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

}  // namespace

// An unset PATH leaves no directory to search, so every name counts as missing. An empty list of
// names gives true.
bool programs_installed(const std::vector<std::string>& names) {
    const char* path = std::getenv("PATH");
    for (const std::string& name : names) {
        bool found = false;
        std::stringstream dirs(path ? path : "");
        for (std::string dir; !found && std::getline(dirs, dir, ':');) {
            found = ::access((dir + "/" + name).c_str(), X_OK) == 0;
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

// The condition is checked before the clock, so it runs at least once even with a zero bound, and
// again after the last sleep. The bound doesn't interrupt a slow condition.
bool wait_until(const std::function<bool()>& condition, milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    while (!condition()) {
        if (milliseconds_left(deadline) == 0) {
            return false;
        }
        ::poll(nullptr, 0,
               static_cast<int>(std::min<long>(CHECK_INTERVAL.count(), milliseconds_left(deadline))));
    }
    return true;
}

// Null means that fork failed. A program that can't be run still gives an object, whose child ends
// with 127.
std::unique_ptr<TestProcess> TestProcess::start(const std::vector<std::string>& argv,
                                                const std::string& folder,
                                                const std::vector<std::string>& environment,
                                                const std::string& outputPath) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return nullptr;
    }
    if (pid == 0) {
        exec_child(argv, folder, environment, outputPath);
    }
    // A pidfd turns readable when the process ends, which wakes wait_exit at once. If the call
    // fails it is -1, and wait_exit falls back to timed checks.
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    return std::unique_ptr<TestProcess>(new TestProcess(pid, pidfd));
}

// SIGTERM first, so that Xvfb takes its socket and lock file away.
TestProcess::~TestProcess() {
    // Once the child is reaped its pid may be given to another process, so no signal is sent then.
    if (!status_) {
        ::kill(-pid_, SIGTERM);
        // SIGKILL goes to the pid as well as the group, which reaches a child that hasn't made its
        // group yet. The blocking waitpid then leaves no zombie.
        if (!wait_exit(milliseconds(2000))) {
            ::kill(-pid_, SIGKILL);
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    if (pidfd_ >= 0) {
        ::close(pidfd_);
    }
}

// Doesn't block: a child still running gives false. One killed by SIGTERM, signal 15, is stored as
// 143.
bool TestProcess::reap() {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) {
        return false;
    }
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

// A stored status is returned at once, and the child is checked before the deadline, so a zero
// bound is a plain look. Empty means no exit was seen, and the call can be repeated.
std::optional<int> TestProcess::wait_exit(milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    while (!status_ && !reap() && milliseconds_left(deadline) > 0) {
        // Without a pidfd, poll watches nothing and merely sleeps, at most 100 ms between checks.
        pollfd exited{pidfd_, POLLIN, 0};
        ::poll(&exited, pidfd_ >= 0 ? 1 : 0, std::min(milliseconds_left(deadline), 100));
    }
    return status_;
}

// Descriptor 1 is the output file, so the display number is read from there. On a timeout the
// local process pointer stops Xvfb before null is returned.
std::unique_ptr<XServer> XServer::start(const std::string& folder, const std::string& screen,
                                        int dotsPerInch) {
    const std::string output = folder + "/xvfb.out";
    auto process = TestProcess::start({"Xvfb", "-displayfd", "1", "-screen", "0", screen + "x24", "-dpi",
                                       std::to_string(dotsPerInch), "-nolisten", "tcp", "-noreset"},
                                      folder, {}, output);
    std::string number;
    // Xvfb writes the display number on a line of its own once it takes connections; its complaints
    // about displays in use go to the same file.
    auto number_written = [&] {
        std::ifstream in(output);
        // A last line without its newline sets eof and is passed over, as it could be half a
        // number: "1" of "12".
        for (std::string line; std::getline(in, line) && !in.eof();) {
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                number = line;
                return true;
            }
        }
        return false;
    };
    const bool ready = process && wait_until(number_written, milliseconds(10000));
    if (!ready) {
        return nullptr;
    }
    return std::unique_ptr<XServer>(new XServer(std::move(process), ":" + number));
}

namespace {

#ifdef QUORBEL_WITH_FLTK
// A window mapped straight on the screen has the root as its parent; a framing window manager puts
// it inside a frame, so another parent means it has been framed.
bool reparented(Display* connection, ::Window window) {
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(connection, window, &root, &parent, &children, &count)) {
        return false;
    }
    if (children) {
        XFree(children);
    }
    return parent != root;
}
#endif

// The window manager has claimed the screen once it frames a window mapped now; a window mapped
// while it is still starting can be left unmapped when it takes over.
bool window_manager_frames_windows(const std::string& display) {
#ifdef QUORBEL_WITH_FLTK
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) {
        return false;
    }
    const ::Window probe =
        XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(connection, probe);
    // Makes the server handle the map request now; it could otherwise sit in Xlib's buffer during
    // the wait.
    XSync(connection, False);
    // A probe mapped too early may never be framed, so the wait is short and the caller tries
    // again with a new one.
    const bool framed = wait_until([&] { return reparented(connection, probe); }, milliseconds(2000));
    XDestroyWindow(connection, probe);
    XCloseDisplay(connection);
    return framed;
#else
    (void)display;
    return false;
#endif
}

}  // namespace

std::unique_ptr<WindowManager> WindowManager::start(const std::string& display, const std::string& folder) {
    auto process = TestProcess::start({"openbox", "--sm-disable"}, folder, {"DISPLAY=" + display},
                                      folder + "/openbox.out");
    if (!process ||
        !wait_until([&] { return window_manager_frames_windows(display); }, milliseconds(10000))) {
        return nullptr;
    }
    return std::unique_ptr<WindowManager>(new WindowManager(std::move(process)));
}

// Failure looks like no output: the exit status is dropped and error messages are discarded. Free
// text must go through quoted() before it joins a command.
std::string Desk::run(const std::string& command) const {
    const std::string line = "DISPLAY=" + display_ + " " + command + " 2>/dev/null";
    FILE* pipe = ::popen(line.c_str(), "r");
    std::string output;
    char buffer[4096];
    // Added by length, since grey_pixels reads raw image bytes through here, zeros included.
    for (size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    if (pipe) {
        ::pclose(pipe);
    }
    return output;
}

// The title is a regular expression anchored at both ends, so a longer title doesn't match, while
// the dots of "Receiving..." match any character.
std::optional<std::string> Desk::wait_window(const std::string& title, milliseconds bound) const {
    std::string found;
    const bool shown = wait_until(
        [&] {
            std::istringstream ids(run("xdotool search --onlyvisible --name " + quoted("^" + title + "$")));
            // With no id printed the read fails and the wait goes on; with several, the first is
            // taken.
            return static_cast<bool>(ids >> found);
        },
        bound);
    return shown ? std::optional<std::string>(found) : std::nullopt;
}

// A window that is merely hidden counts as gone too.
bool Desk::wait_window_gone(const std::string& title, milliseconds bound) const {
    return wait_until(
        [&] { return run("xdotool search --onlyvisible --name " + quoted("^" + title + "$")).empty(); },
        bound);
}

// From the X server itself: xdotool counts a reparenting window manager's frame twice.
std::optional<WindowBox> Desk::geometry(const std::string& window) const {
#ifdef QUORBEL_WITH_FLTK
    Display* connection = XOpenDisplay(display_.c_str());
    if (!connection) {
        return std::nullopt;
    }
    // Throws on text that isn't a number, so an empty id from a failed wait must not get here.
    const ::Window id = std::stoul(window);
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    ::Window child = 0;
    // The attributes give a position relative to the parent, perhaps a frame. Translating the
    // window's own corner to the root gives the screen position that the pixel calls need.
    const bool known =
        XGetWindowAttributes(connection, id, &attributes) != 0 &&
        XTranslateCoordinates(connection, id, DefaultRootWindow(connection), 0, 0, &x, &y, &child);
    XCloseDisplay(connection);
    if (!known) {
        return std::nullopt;
    }
    return WindowBox{x, y, attributes.width, attributes.height};
#else
    (void)window;
    return std::nullopt;
#endif
}

void Desk::click(const std::string& window, int x, int y, int button) const {
    run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
        " click " + std::to_string(button));
}

void Desk::double_click(const std::string& window, int x, int y) const {
    run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
        " click --repeat 2 --delay 60 1");
}

std::string Desk::property(const std::string& window, const std::string& name) const {
    return run("xprop -id " + window + " " + name + " 2>/dev/null");
}

void Desk::resize(const std::string& window, int w, int h) const {
    run("xdotool windowsize " + window + " " + std::to_string(w) + " " + std::to_string(h));
}

void Desk::type(const std::string& text) const {
    // The -- ends the options, so text starting with a dash is typed too.
    run("xdotool type --delay 10 -- " + quoted(text));
}

void Desk::key(const std::string& name) const {
    run("xdotool key " + name);
}

// The key stays down across later calls until key_up names it.
void Desk::key_down(const std::string& name) const {
    run("xdotool keydown " + name);
}

void Desk::key_up(const std::string& name) const {
    run("xdotool keyup " + name);
}

// The press lands where the pointer is, hence the move first. The button stays down through later
// moves, which makes a drag, until mouse_up.
void Desk::mouse_down(const std::string& window, int x, int y) const {
    move_mouse(window, x, y);
    run("xdotool mousedown 1");
}

void Desk::move_mouse(const std::string& window, int x, int y) const {
    run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
}

void Desk::mouse_up() const {
    run("xdotool mouseup 1");
}

// X delivers a wheel notch as a button click, and it goes to whatever lies under the pointer, so
// move there first.
void Desk::wheel(int button) const {
    run("xdotool click " + std::to_string(button));
}

// The text goes in through the pipe and needs no quoting. Closing the pipe ends xclip's input; it
// then stays in the background to answer requests.
void Desk::set_clipboard(const std::string& text, const std::string& selection, int answers) const {
    const std::string loops = answers > 0 ? " -loops " + std::to_string(answers) : "";
    FILE* pipe = ::popen(
        ("DISPLAY=" + display_ + " xclip -selection " + selection + loops + " -i 2>/dev/null").c_str(), "w");
    if (pipe) {
        std::fwrite(text.data(), 1, text.size(), pipe);
        ::pclose(pipe);
    }
}

std::string Desk::clipboard() const {
    return run("xclip -selection clipboard -o");
}

namespace {

// Grey levels 0 to 99 count as dark, 100 to 255 as light.
constexpr unsigned char DARK = 100;

}  // namespace

// One grey byte per pixel, row by row.
std::string Desk::grey_pixels(int x, int y, int w, int h) const {
    // The gray format has no header, so a full capture is exactly w * h bytes, which the callers
    // check.
    return run("import -window root -crop " + std::to_string(w) + "x" + std::to_string(h) + "+" +
               std::to_string(x) + "+" + std::to_string(y) + " +repage -colorspace gray -depth 8 gray:-");
}

int Desk::dark_runs(int x, int y, int w, int h) const {
    const std::string grey = grey_pixels(x, y, w, h);
    // -1 marks a failed or short capture, such as a rectangle past the screen's edge; 0 means no
    // text was found.
    if (grey.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        return -1;
    }
    // A run one pixel high is a line, such as a focus rectangle's edge, not text.
    int runs = 0;
    int height = 0;
    // Goes one row past the end, never dark, so a run touching the bottom edge is closed and
    // counted. Dark rows 3 to 9 and row 12 give 1: the second run is one pixel high.
    for (int row = 0; row <= h; ++row) {
        bool dark = false;
        if (row < h) {
            const std::string_view line(grey.data() + static_cast<size_t>(row) * w, static_cast<size_t>(w));
            dark = std::any_of(line.begin(), line.end(),
                               [](char c) { return static_cast<unsigned char>(c) < DARK; });
        }
        if (dark) {
            ++height;
            continue;
        }
        runs += height > 1 ? 1 : 0;
        height = 0;
    }
    return runs;
}

// An empty result means the capture failed; a rectangle with nothing dark gives w zeros.
std::vector<int> Desk::dark_columns(int x, int y, int w, int h) const {
    const std::string grey = grey_pixels(x, y, w, h);
    std::vector<int> columns(static_cast<size_t>(w), 0);
    if (grey.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        return {};
    }
    for (size_t i = 0; i < grey.size(); ++i) {
        // With w = 100, byte 205 is in row 2, column 5.
        columns[i % static_cast<size_t>(w)] += static_cast<unsigned char>(grey[i]) < DARK ? 1 : 0;
    }
    return columns;
}

void Desk::screenshot(const std::string& path) const {
    run("import -window root " + quoted(path));
}

std::string Desk::pixel(int x, int y) const {
    // One pixel as text: "0,0: (0,0,128)  #000080  srgb(0,0,128)".
    const std::string text = run("import -window root -crop 1x1+" + std::to_string(x) + "+" +
                                 std::to_string(y) + " -depth 8 txt:-");
    // ImageMagick's first line is a header that has a # of its own, so the search starts after it.
    // The seven characters taken are the # and six digits.
    const size_t hash = text.find('#', text.find('\n'));
    return hash == std::string::npos ? std::string() : text.substr(hash, 7);
}

// True means the request was sent, not that the window closed: the program may ask its user or
// refuse.
bool Desk::ask_to_close(const std::string& window) const {
#ifdef QUORBEL_WITH_FLTK
    Display* display = XOpenDisplay(display_.c_str());
    if (!display) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. Closing the
    // connection afterwards flushes it out.
    const Status sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return sent != 0;
#else
    (void)window;
    return false;
#endif
}
