// The About box on the booted program: its fixed texts and the three facts of the running system.
#include "ui/about_dialog.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/core/dialog_state.h"
#include "platform/core/text_access.h"
#include "platform/core/window_internal.h"
#include "resources/dialogs/about_ids.h"
#include "tests/support/app_fixture.h"

namespace {

using headless::press;

// What the box showed, copied out while it was open, because its windows can no longer be read
// once ShowAboutDialog has returned.
struct AboutTexts {
    std::string caption, mode, memory, resources;
    std::vector<std::string> fixed;  // the texts of the unnumbered controls
    HWND owner = nullptr;
};

class AboutDialogTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_NE(start(), nullptr);
    }
    void TearDown() override {
        // The figures live outside the fixture, so they are cleared here; otherwise the test that
        // reads the running system could see those of an earlier test.
        clear_test_system_figures();
        AppFixture::TearDown();
    }

    // Opens the box, notes what it shows, and ends it with `leave`.
    AboutTexts show(headless::DialogAction leave = press(IDOK)) {
        AboutTexts texts;
        // The first step reads the box and the second ends it. Both run inside the modal call to
        // ShowAboutDialog below, so the reference to the local texts is still valid when they use
        // it.
        headless::script_dialog("ABOUT", {[&texts](HWND dialog) {
                                              texts.caption = window_text(dialog);
                                              texts.mode = dialog_item_text(dialog, IDC_ABOUT_MODE);
                                              texts.memory = dialog_item_text(dialog, IDC_ABOUT_MEMORY);
                                              texts.resources = dialog_item_text(dialog, IDC_ABOUT_RESOURCES);
                                              texts.owner = GetParent(dialog);
                                              for (HWND child : find_window(dialog)->children) {
                                                  // Controls without a number of their own share the
                                                  // id 0xFFFF and cannot be told apart by id, so their
                                                  // texts are collected in child order.
                                                  if (GetDlgCtrlID(child) == 0xFFFF) {
                                                      texts.fixed.push_back(window_text(child));
                                                  }
                                              }
                                          },
                                          leave});
        EXPECT_EQ(ShowAboutDialog(), 0);
        return texts;
    }
};

TEST_F(AboutDialogTest, shows_version_mode_free_memory_and_free_resources) {
    set_test_system_figures({WF_PMODE | WF_ENHANCED, 5242880, 62});
    const AboutTexts texts = show();
    EXPECT_EQ(texts.caption, " About Quorbel");
    EXPECT_EQ(texts.owner, mainWindow);
    EXPECT_EQ(texts.fixed, (std::vector<std::string>{"down", "", "Quorbel Version 1.3.1", "",
                                                     "Memory:", "System Resource:"}));
    EXPECT_EQ(texts.mode, "386 Enhanced mode");
    EXPECT_EQ(texts.memory, "5242880 bytes total");
    EXPECT_EQ(texts.resources, "62 % free");
}

TEST_F(AboutDialogTest, mode_line_follows_the_strongest_mode_flag) {
    // Enhanced wins over standard, and standard over plain protected mode, whatever other flags
    // are set; with no flag the line is empty.
    const std::pair<DWORD, std::string> cases[] = {
        {WF_ENHANCED, "386 Enhanced mode"},
        {WF_PMODE | WF_STANDARD | WF_ENHANCED, "386 Enhanced mode"},
        {WF_PMODE | WF_STANDARD, "Standard mode"},
        {WF_PMODE, "Protected mode"},
        {0, ""},
    };
    for (const auto& [flags, text] : cases) {
        set_test_system_figures({flags, 0, 0});
        EXPECT_EQ(show().mode, text) << flags;
    }
}

TEST_F(AboutDialogTest, memory_beyond_32_bits_is_shown_whole) {
    // 6442450944 is 1.5 times 2^32; cut to 32 bits it would be shown as 2147483648.
    set_test_system_figures({WF_PMODE, 6442450944ull, 100});
    const AboutTexts texts = show();
    EXPECT_EQ(texts.memory, "6442450944 bytes total");
    EXPECT_EQ(texts.resources, "100 % free");
}

TEST_F(AboutDialogTest, running_system_reports_enhanced_mode_and_plausible_figures) {
    const AboutTexts texts = show();
    EXPECT_EQ(texts.mode, "386 Enhanced mode");
    std::smatch number;
    // The pattern has to cover the whole text, and its first digit may not be 0, so a memory
    // figure of zero fails.
    ASSERT_TRUE(std::regex_match(texts.memory, number, std::regex("([1-9][0-9]*) bytes total")));
    ASSERT_TRUE(std::regex_match(texts.resources, number, std::regex("([0-9]+) % free")));
    // The second match has overwritten the first, so number[1] is now the percentage and not the
    // memory size.
    const int percent = std::stoi(number[1]);
    EXPECT_GT(percent, 0);  // the tests hold a few descriptors, not all of them
    EXPECT_LE(percent, 100);
}

TEST_F(AboutDialogTest, only_ok_and_close_end_the_box) {
    bool openAfterCancel = false;
    // This step takes the place of the default press of OK. It sends Cancel first and notes
    // whether the dialog has ended, then closes the box through WM_CLOSE so that the modal call
    // can return.
    show([&](HWND dialog) {
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        openAfterCancel = !find_window(dialog)->dialog->ended;
        SendMessage(dialog, WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(openAfterCancel);
    EXPECT_EQ(headless::opened_dialogs(), std::vector<std::string>{"ABOUT"});
}

}  // namespace
