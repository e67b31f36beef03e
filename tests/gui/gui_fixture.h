// A GUI test: its own Xvfb, a temporary program directory and profile, and quorbel started there
// with the main window shown. Skips where the display backend, Xvfb, xdotool or ImageMagick is
// missing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/gui/gui_session.h"
#include "tests/support/temp_folder.h"

constexpr milliseconds GUI_BOUND{10000};

class GuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifndef QUORBEL_WITH_FLTK
        GTEST_SKIP() << "built without the display backend";
#endif
        if (!programs_installed({"Xvfb", "openbox", "xdotool", "xclip", "import"})) {
            GTEST_SKIP() << "Xvfb, openbox, xdotool, xclip or ImageMagick's import is not installed";
        }
        server = XServer::start(folder.path(), screenSize, screenDotsPerInch);
        ASSERT_NE(server, nullptr) << "Xvfb did not start";
        windowManager = WindowManager::start(server->display(), folder.path());
        ASSERT_NE(windowManager, nullptr) << "openbox did not start";
        desk = std::make_unique<Desk>(server->display());
    }

    // Starts quorbel and waits for its main window.
    std::string start_program() {
        program = TestProcess::start({QUORBEL_BINARY, "--profile", folder.path("p.ini")}, folder.path(),
                                     {"DISPLAY=" + server->display()}, folder.path("quorbel.out"));
        const auto window = program ? desk->wait_window("Quorbel", GUI_BOUND) : std::nullopt;
        return window.value_or("");
    }

    std::string program_output() const {
        return read_file(folder.path("quorbel.out"));
    }

    // Waits until a file of the program directory holds `text`.
    bool wait_file_holds(const std::string& name, const std::string& text) {
        return wait_until([&] { return read_file(folder.path(name)).find(text) != std::string::npos; },
                          GUI_BOUND);
    }

    // The run's window once its summary shows below the bar: the run has gone through its passes.
    std::optional<std::string> wait_run_summary(const std::string& title = "Receiving...") {
        const auto window = desk->wait_window(title, GUI_BOUND);
        if (!window) {
            return std::nullopt;
        }
        const bool shown = wait_until(
            [&] {
                const auto box = desk->geometry(*window);
                return box && desk->dark_runs(box->x + box->w / 20, box->y + box->h * 71 / 100,
                                              box->w * 9 / 10, box->h * 6 / 100) > 0;
            },
            GUI_BOUND);
        return shown ? window : std::nullopt;
    }

    // Presses "OK" in the run's window once its summary shows, as a user who has read it.
    bool close_ended_run(const std::string& title = "Receiving...") {
        const auto window = wait_run_summary(title);
        if (!window) {
            return false;
        }
        const auto box = desk->geometry(*window);
        desk->click(*window, box->w * 51 / 100, box->h * 90 / 100);
        return desk->wait_window_gone(title, GUI_BOUND);
    }

    std::string screenSize = "1024x768";  // these two are set before SetUp runs
    int screenDotsPerInch = 96;
    TempFolder folder;
    std::unique_ptr<XServer> server;
    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<Desk> desk;
    std::unique_ptr<TestProcess> program;  // goes before the window manager and the server
};
