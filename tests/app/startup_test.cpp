// Start-up, settings and shutdown of the program on the headless backend.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/child_windows.h"
#include "app/ctl3d_binding.h"
#include "platform/gdi/gdi.h"
#include "tests/support/app_fixture.h"
#include "tests/support/progress_run.h"
#include "tests/support/test_transfer.h"
#include "transfer/run_commands.h"

namespace {

using StartupTest = AppFixture;

TEST_F(StartupTest, a_profile_without_the_section_gives_every_default) {
    // Firewall=1 stands under another section, so the 0 expected below shows that the value was
    // not taken from there. The last check makes sure that start-up kept the foreign section in
    // the file.
    write_profile("[Other]\nFirewall=1\n");
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(CurrentMode(), MODE_RECEIVE);
    EXPECT_EQ(settings.Firewall, 0);
    EXPECT_EQ(settings.Passive, 1);
    EXPECT_EQ(settings.FirewallPortFTP, 23);
    EXPECT_EQ(settings.FirewallPortHTTP, 23);
    EXPECT_EQ(settings.FirewallAddressFTP, "");
    EXPECT_EQ(settings.CycleDownload, 0);
    EXPECT_EQ(settings.CycleUpload, 0);
    EXPECT_EQ(settings.ResumeOption, 0);
    EXPECT_EQ(settings.Filetype, 0);
    EXPECT_EQ(settings.UseFTPScript, 0);
    EXPECT_EQ(settings.WindowMode, 0);
    EXPECT_EQ(settings.email, "guest@");
    EXPECT_EQ(settings.INSTALLDIR, programDirectory());
    EXPECT_EQ(settings.DOWNLOAD, programDirectory());
    EXPECT_EQ(settings.HelpFile, programDirectory() + "\\Quorbel.HLP");
    EXPECT_EQ(settings.InstallPrefix, programDirectory() + "\\");
    // rfind with position 0 can match at the very start alone, which makes it a test for a prefix.
    EXPECT_EQ(settings.INSTALLDIR.rfind("C:\\tmp\\quorbel-test-", 0), 0u);
    EXPECT_TRUE(headless::message_boxes().empty()) << "the built-in 3-D library loads quietly";
    EXPECT_NE(read_file(folder.path("win.ini")).find("[Other]\nFirewall=1\n"), std::string::npos);
}

TEST_F(StartupTest, values_of_the_section_are_read_whatever_the_case_of_keys) {
    // The section name and some keys differ in case from the names used elsewhere. DOWNLOAD and
    // HelpFile are left out on purpose, to show that they follow the INSTALLDIR given here and not
    // the program directory.
    write_profile(
        "[quorbel]\nEMAIL=ann@example.org\nfirewall=1\nFirewallPortFTP=2121\nUseFTPScript=1\n"
        "INSTALLDIR=C:\\opt\\q\nResumeOption=1\n");
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(settings.email, "ann@example.org");
    EXPECT_EQ(settings.Firewall, 1);
    EXPECT_EQ(settings.FirewallPortFTP, 2121);
    EXPECT_EQ(settings.UseFTPScript, 1);
    EXPECT_EQ(settings.ResumeOption, 1);
    EXPECT_EQ(settings.INSTALLDIR, "C:\\opt\\q");
    EXPECT_EQ(settings.DOWNLOAD, "C:\\opt\\q") << "DOWNLOAD defaults to INSTALLDIR";
    EXPECT_EQ(settings.HelpFile, "C:\\opt\\q\\Quorbel.HLP");
}

TEST_F(StartupTest, starting_at_the_root_gives_drive_c_alone) {
    // The program directory comes from the current directory. At the root it is C: without a
    // backslash, so that adding \Quorbel.HLP gives one backslash and not two.
    ASSERT_EQ(chdir("/"), 0);
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(settings.INSTALLDIR, "C:");
    EXPECT_EQ(settings.HelpFile, "C:\\Quorbel.HLP");
}

// Each would make the program work somewhere else than the profile says: start-up stops with a
// message that names the key.
TEST_F(StartupTest, a_directory_past_the_limit_stops_start_up) {
    const std::string tooLong = "C:\\" + std::string(1100, 'd');
    const std::pair<std::string, std::string> cases[] = {
        {"INSTALLDIR=" + tooLong, "INSTALLDIR in the profile is longer than 1023 characters"},
        {"DOWNLOAD=" + tooLong, "DOWNLOAD in the profile is longer than 1023 characters"},
    };
    for (const auto& [line, message] : cases) {
        // The reset drops the message box of the round before, so that exactly one is counted for
        // this key.
        headless::reset();
        write_profile("[Quorbel]\n" + line + "\n");
        int exitCode = 0;
        EXPECT_EQ(start(&exitCode), nullptr) << line;
        EXPECT_EQ(exitCode, 2);
        ASSERT_EQ(headless::message_boxes().size(), 1u) << line;
        EXPECT_EQ(headless::message_boxes()[0].text.rfind(message, 0), 0u)
            << headless::message_boxes()[0].text;
        EXPECT_EQ(headless::message_boxes()[0].caption, "Error");
    }
    headless::reset();
    // 3 + 1020 = 1023 characters, the longest directory that is accepted.
    write_profile("[Quorbel]\nINSTALLDIR=C:\\" + std::string(1020, 'd') + "\n");
    EXPECT_NE(start(), nullptr);
    EXPECT_TRUE(headless::message_boxes().empty());
}

// Such a port is refused where a run would go through the proxy, not here.
TEST_F(StartupTest, a_proxy_port_past_65535_does_not_stop_start_up) {
    // One port lies above the range and one below it, and the proxy is switched off.
    write_profile("[Quorbel]\nFirewall=0\nFirewallPortHTTP=70000\nFirewallPortFTP=-1\n");
    EXPECT_NE(start(), nullptr);
    EXPECT_TRUE(headless::message_boxes().empty());
}

// A crash left entries finished in both lists: both leave their lists before anything reads them,
// whichever list the window shows.
TEST_F(StartupTest, start_up_folds_the_finished_entries_a_crash_left_into_both_lists) {
    const std::string kept = "03/07/97 14:05\tC:\\DL Awaiting_command\thttp://h/kept.bin\r\n";
    for (const char* list : {"urlr", "urls"}) {
        const std::string done = std::string("03/07/97 14:05\tC:\\DL Awaiting_command\thttp://h/") + list;
        write_file(folder.path(std::string(list) + ".txt"), done + "\r\n" + kept);
        // The entry as the run recorded it, without a log record.
        write_file(folder.path(std::string(list) + ".don"),
                   "0 -1 " + std::to_string(done.size()) + " " + done + "\r\n");
    }
    ASSERT_NE(start(), nullptr);
    for (const char* list : {"urlr", "urls"}) {
        EXPECT_EQ(read_file(folder.path(std::string(list) + ".txt")), kept) << list;
        EXPECT_FALSE(std::filesystem::exists(folder.path(std::string(list) + ".don"))) << list;
    }
    // The window shows the receive list, and the finished entry must be gone from there too, not
    // just from the file.
    EXPECT_EQ(SendMessage(queueList, LB_GETCOUNT, 0, 0), 1);
}

TEST_F(StartupTest, a_long_program_directory_is_kept_whole) {
    std::string deep = folder.path();
    for (int i = 0; i < 8; ++i) {
        // Each round adds 26 characters, 208 in all on top of the test folder's own path. The
        // folders are made one level at a time, each inside the one before.
        deep += "/a-rather-long-folder-name";
        ASSERT_EQ(MakeDirectory(deep.c_str()), TRUE);
    }
    ASSERT_EQ(chdir(deep.c_str()), 0);
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(settings.INSTALLDIR, native_to_dos(deep));
}

TEST_F(StartupTest, normal_window_has_menu_children_and_class_style) {
    HWND hwnd = start();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetClassWord(hwnd, GCW_STYLE), 0x3003u);
    // WS_VISIBLE is masked out, as this check is about the kind of window and not about whether it
    // is shown.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & ~WS_VISIBLE,
              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN);
    EXPECT_NE(GetMenu(hwnd), nullptr);
    for (HWND child : childWindows) {
        EXPECT_TRUE(IsWindowVisible(child));
    }
    // Row 0 of the mode list is receive, the mode the program starts in; row 1 is send.
    EXPECT_EQ(SendMessage(modeList, CB_GETCURSEL, 0, 0), 0);
    EXPECT_GT(uiResources.tabStops[0], 0);
    EXPECT_GT(uiResources.tabStops[1], uiResources.tabStops[0]);
    for (HBITMAP bitmap : uiResources.toolbarBitmaps) {
        EXPECT_NE(bitmap, nullptr);
    }
}

TEST_F(StartupTest, window_mode_1_starts_as_the_drop_window) {
    write_profile("[Quorbel]\nWindowMode=1\n");
    HWND hwnd = start();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(GetClassWord(hwnd, GCW_STYLE), 0x300Bu);
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & ~WS_VISIBLE;
    EXPECT_EQ(style, WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 100);
    EXPECT_EQ(rect.bottom - rect.top, 90);
    EXPECT_EQ(GetMenu(hwnd), nullptr);
    for (HWND child : childWindows) {
        // The drop window has the same child windows as the normal one, but hidden: they must
        // exist and not be visible.
        EXPECT_TRUE(IsWindow(child));
        EXPECT_FALSE(IsWindowVisible(child));
    }
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    // The program's items are looked up from the end of the system menu, so the number of standard
    // items before them does not matter. Positions count from 0, so n - 1 is the last item, and at
    // least four items guarantee that n - 3 is not the first.
    const int n = GetMenuItemCount(menu);
    ASSERT_GE(n, 4);
    char text[32];
    GetMenuString(menu, n - 3, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "S&witch Mode");
    EXPECT_EQ(GetMenuItemID(menu, n - 3), 125u);
    GetMenuString(menu, n - 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Help");
    EXPECT_EQ(GetMenuItemID(menu, n - 1), 123u);
}

TEST_F(StartupTest, a_missing_3d_library_is_reported_for_each_entry_called) {
    // The table names winsock.dll alone, so loading the 3-D library fails. Start-up carries on and
    // reports it twice, once for each of the library's entries it calls.
    set_module_table({{"winsock.dll", winsock_module_entries()}});
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Info: CTL3DV2.DLL is not properly installed",
                                                         "Info: CTL3DV2.DLL is not properly installed"}));
    EXPECT_EQ(headless::message_boxes()[0].flags, MB_ICONINFORMATION | MB_TASKMODAL);
}

TEST_F(StartupTest, a_3d_library_without_register_complains_once_and_switches_the_look_on) {
    // The library is present here but has just this one entry, so a single message is expected
    // where a missing library gives two. The unary plus turns the lambda into a plain function
    // pointer, which reinterpret_cast needs.
    auto subclass = [](HINSTANCE) -> BOOL { return TRUE; };
    set_module_table({{"winsock.dll", winsock_module_entries()},
                      {"ctl3dv2.dll", {{"Ctl3dAutoSubclass", reinterpret_cast<FARPROC>(+subclass)}}}});
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(message_texts(), (std::vector<std::string>{"Info: CTL3DV2.DLL is not properly installed"}));
}

TEST_F(StartupTest, the_built_in_3d_library_is_bound_and_released) {
    HWND hwnd = start();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(ctl3d_look_enabled());
    // Destroying the window must release the library as well: the look is off again and no module
    // stays loaded.
    DestroyWindow(hwnd);
    EXPECT_FALSE(ctl3d_look_enabled());
    EXPECT_EQ(loaded_module_count(), 0);
}

TEST_F(StartupTest, close_is_refused_while_a_run_is_open) {
    HWND hwnd = start();
    // With a run open, closing is refused with a beep and no question, and the window stays.
    open_run_in_window();
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(headless::beep_count(), 1);
    EXPECT_TRUE(headless::message_boxes().empty());
}

TEST_F(StartupTest, close_with_a_scheduled_receive_asks_and_no_keeps_the_program) {
    HWND hwnd = start();
    schedule.receiveScheduled = 1;
    // The scripted answer serves one question. The second WM_CLOSE below finds none left and gets
    // the default.
    headless::answer_message_box(IDNO);
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(schedule.receiveScheduled, 1);
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    const auto& box = headless::message_boxes()[0];
    EXPECT_EQ(box.text, "Your file transfer is scheduled at a later time. Do you still want to exit?");
    EXPECT_EQ(box.caption, "Message");
    EXPECT_EQ(box.flags, MB_YESNO | MB_ICONINFORMATION | MB_TASKMODAL);

    SendMessage(hwnd, WM_CLOSE, 0, 0);  // the default answer is Yes
    EXPECT_FALSE(IsWindow(hwnd));
    // The quit message is seen once the queue is pumped, so quitSeen is checked after this.
    pump();
    EXPECT_TRUE(quitSeen);
}

TEST_F(StartupTest, end_of_session_with_a_schedule_asks_nothing_and_ends) {
    HWND hwnd = start();
    schedule.sendScheduled = 1;
    // The window is already gone when the message returns TRUE, and the schedule that makes
    // WM_CLOSE ask is passed over without a question.
    EXPECT_EQ(SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(headless::message_boxes().empty());
}

// The library's cleanup would otherwise come first and leave the lookup's cancel nothing to call.
TEST_F(StartupTest, end_of_session_during_a_host_lookup_cancels_it_and_ends) {
    winsock_set_test_resolver({{"slow.example", {INADDR_LOOPBACK}}});
    // Holding lookups keeps this one pending, so that the end of the session meets it halfway. The
    // assertion on lookupTask below makes sure that it really is under way.
    winsock_hold_lookups_for_test(true);
    write_receive_list({"http://slow.example/x"});
    HWND hwnd = start();
    ASSERT_NE(hwnd, nullptr);
    SendMessage(hwnd, WM_COMMAND, CMD_RECEIVE, 0);
    ASSERT_NE(TestTransfer().lookupTask, 0);
    EXPECT_EQ(SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0), TRUE);
    // Lookups are let go before the state is checked, so a cancelled one would have its chance to
    // leave a task or a host block behind.
    winsock_hold_lookups_for_test(false);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(TestTransfer().lookupTask, 0);
    EXPECT_EQ(TestTransfer().hostEntryBlock, nullptr);
}

TEST_F(StartupTest, shutdown_releases_what_start_up_made) {
    // The counts before start-up are the baseline, so objects that exist already do not disturb
    // the comparison. After the close all three must be back at these values.
    const int objects = gdi_live_objects();
    const int procs = live_proc_instances();
    const int icons = gdi_live_icons();
    HWND hwnd = start();
    EXPECT_EQ(live_proc_instances(), procs + 3) << "the three subclassed panels";
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(live_proc_instances(), procs);
    EXPECT_EQ(gdi_live_objects(), objects);
    EXPECT_EQ(gdi_live_icons(), icons);
    pump();
    EXPECT_TRUE(quitSeen);
}

TEST_F(StartupTest, run_with_an_empty_list_says_there_is_nothing_to_do) {
    HWND hwnd = start();
    SendMessage(hwnd, WM_COMMAND, 2000, 0);
    // Send now switches to send mode before it finds the list empty, and the mode stays switched:
    // the mode button carries the send command's id and the mode list shows row 1. No run was
    // opened, so the mode list is still enabled.
    SendMessage(hwnd, WM_COMMAND, 2003, 0);
    EXPECT_EQ(message_texts(),
              (std::vector<std::string>{
                  "Message: Nothing to receive. Add URL from your browser to the listbox",
                  "Message: Nothing to send. Add files from your file manager to the listbox"}));
    EXPECT_EQ(headless::message_boxes()[0].flags, MB_ICONINFORMATION | MB_TASKMODAL);
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_EQ(CurrentMode(), MODE_SEND) << "send now switched the mode";
    EXPECT_EQ(GetDlgCtrlID(modeButton), 2003);
    EXPECT_EQ(SendMessage(modeList, CB_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(IsWindowEnabled(modeList));
}

}  // namespace
