// A GUI test: its own Xvfb, a temporary program directory and profile, and quorbel started there
// with the main window shown. Skips where the display backend, Xvfb, xdotool or ImageMagick is
// missing.
#pragma once

#include <gtest/gtest.h>

#include <memory>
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

    std::string screenSize = "1024x768";  // these two are set before SetUp runs
    int screenDotsPerInch = 96;
    TempFolder folder;
    std::unique_ptr<XServer> server;
    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<Desk> desk;
    std::unique_ptr<TestProcess> program;  // goes before the window manager and the server
};
