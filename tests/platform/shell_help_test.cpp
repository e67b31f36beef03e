// WinHelp finds a browser for the help pages on PATH, or says that there is none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/messages.h"
#include "platform/headless/scripted_user.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell.h"
#include "platform/testing.h"
#include "tests/support/temp_folder.h"

namespace {

class HelpBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform_reset_for_test();
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        const char* browser = std::getenv("BROWSER");
        savedBrowser = browser ? std::optional<std::string>(browser) : std::nullopt;
        setenv("PATH", folder.path().c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        if (savedBrowser) {
            setenv("BROWSER", savedBrowser->c_str(), 1);
        } else {
            unsetenv("BROWSER");
        }
        platform_reset_for_test();
    }
    void install(const std::string& name) {
        const std::string path = folder.path(name);
        write_file(path, "#!/bin/sh\n");
        ::chmod(path.c_str(), 0755);
    }

    TempFolder folder;
    std::string savedPath;
    std::optional<std::string> savedBrowser;
};

TEST_F(HelpBrowserTest, the_desktops_opener_else_the_system_browser_else_browser_from_the_environment) {
    const struct {
        std::vector<std::string> installed;
        const char* browserVariable;
        const char* started;
    } cases[] = {
        {{"xdg-open", "x-www-browser", "sensible-browser"}, nullptr, "xdg-open"},
        {{"x-www-browser", "sensible-browser"}, nullptr, "x-www-browser"},
        {{"sensible-browser", "mybrowser"}, "mybrowser", "sensible-browser"},
        {{"mybrowser"}, "mybrowser", "mybrowser"},
        {{"second"}, "first:second", "second"},
        {{"firefox"}, nullptr, nullptr},
        {{}, "nowhere", nullptr},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directory(folder.path());
        for (const std::string& name : c.installed) {
            install(name);
        }
        if (c.browserVariable) {
            setenv("BROWSER", c.browserVariable, 1);
        } else {
            unsetenv("BROWSER");
        }
        platform_reset_for_test();
        const BOOL shown = WinHelp(nullptr, "C:\\nowhere\\quorbel.hlp", HELP_CONTEXT, 10);
        const auto launched = headless::launched_programs();
        if (c.started) {
            EXPECT_TRUE(shown) << c.started;
            ASSERT_EQ(launched.size(), 1u) << c.started;
            EXPECT_EQ(launched[0][0], c.started);
            EXPECT_NE(launched[0][1].find("#context-10"), std::string::npos) << launched[0][1];
            EXPECT_TRUE(headless::message_boxes().empty());
        } else {
            EXPECT_FALSE(shown);
            EXPECT_TRUE(launched.empty());
            ASSERT_EQ(headless::message_boxes().size(), 1u);
            EXPECT_EQ(headless::message_boxes()[0].text,
                      "The help cannot be shown: no web browser was found (xdg-open, x-www-browser, "
                      "sensible-browser or $BROWSER)");
        }
    }
}

}  // namespace
