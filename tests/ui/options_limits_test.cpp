// The options dialog's speed limit and check boxes: shown from the profile, written back on OK.
#include <gtest/gtest.h>

#include "platform/core/text_access.h"
#include "resources/dialogs/options_ids.h"
#include "tests/support/app_fixture.h"
#include "ui/options_dialog.h"

namespace {

using headless::check_item;
using headless::press;
using headless::set_item_text;

// The fixture adds nothing to AppFixture. A test that needs certain profile values writes them
// before start(), so they are in place when the program comes up, and a test that writes no
// profile sees the defaults.
class OptionsLimitsTest : public AppFixture {};

TEST_F(OptionsLimitsTest, opens_with_the_profile_values_and_cancel_keeps_them) {
    // Each value is the opposite of the default checked in the next test (0, 0 and 0), so a dialog
    // that ignored the profile could not pass.
    write_profile("[Quorbel]\nSpeedLimit=300\nLongNames=1\nFtpTlsWhenOffered=1\n");
    ASSERT_NE(start(), nullptr);
    std::string shown;
    // Both begin unchecked, the opposite of what is expected, so a script step that did not run
    // would fail the test.
    UINT checked = BST_UNCHECKED, tlsChecked = BST_UNCHECKED;
    // The steps run in the order given while ShowOptionsDialog is open. The controls must be read
    // in the first step, before the later ones change them and then cancel.
    headless::script_dialog(
        "OPTIONS", {[&](HWND dialog) {
                        shown = dialog_item_text(dialog, IDC_OPTIONS_SPEED_LIMIT);
                        checked = IsDlgButtonChecked(dialog, IDC_OPTIONS_LONG_NAMES);
                        tlsChecked = IsDlgButtonChecked(dialog, IDC_OPTIONS_FTP_TLS);
                    },
                    set_item_text(IDC_OPTIONS_SPEED_LIMIT, "5"), check_item(IDC_OPTIONS_LONG_NAMES, false),
                    check_item(IDC_OPTIONS_FTP_TLS, false), press(IDCANCEL)});
    // The result is 0 for Cancel and 1 for OK. After Cancel, neither the settings in memory nor
    // the profile text may hold the 5 or the cleared boxes.
    EXPECT_EQ(ShowOptionsDialog(mainWindow), 0);
    EXPECT_EQ(shown, "300");
    EXPECT_EQ(checked, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(tlsChecked, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(profile_value("FtpTlsWhenOffered"), "1");
    EXPECT_EQ(settings.SpeedLimit, 300);
    EXPECT_EQ(settings.LongNames, 1);
    EXPECT_EQ(profile_value("SpeedLimit"), "300");
    EXPECT_EQ(profile_value("LongNames"), "1");
}

TEST_F(OptionsLimitsTest, ok_stores_the_limit_and_the_long_names_choice) {
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(settings.SpeedLimit, 0) << "no limit by default";
    EXPECT_EQ(settings.LongNames, 0) << "8.3 names by default";
    EXPECT_EQ(settings.FtpTlsWhenOffered, 0) << "ftp:// stays plain by default";
    // The rows run against one program, so each starts from what the row before stored. " 16 "
    // shows that blanks around the number are accepted, 0 goes back to no limit, and 2147483647 is
    // the largest 32-bit signed value.
    const struct {
        const char* typed;
        int stored;
        bool longNames;
    } cases[] = {
        {"2048", 2048, true}, {"0", 0, false}, {" 16 ", 16, true}, {"2147483647", 2147483647, false}};
    for (const auto& c : cases) {
        // A script serves one opening of the dialog, so each row queues its own. The TLS box gets
        // the opposite of the long names box: a row with long names on must store LongNames=1 and
        // FtpTlsWhenOffered=0, which exposes swapped controls or keys.
        headless::script_dialog("OPTIONS", {set_item_text(IDC_OPTIONS_SPEED_LIMIT, c.typed),
                                            check_item(IDC_OPTIONS_LONG_NAMES, c.longNames),
                                            check_item(IDC_OPTIONS_FTP_TLS, !c.longNames), press(IDOK)});
        EXPECT_EQ(ShowOptionsDialog(mainWindow), 1) << c.typed;
        EXPECT_EQ(settings.SpeedLimit, c.stored) << c.typed;
        // The profile holds the number read from the field, not the typed text: " 16 " is stored
        // as "16".
        EXPECT_EQ(profile_value("SpeedLimit"), std::to_string(c.stored)) << c.typed;
        EXPECT_EQ(settings.LongNames, c.longNames ? 1 : 0) << c.typed;
        EXPECT_EQ(profile_value("LongNames"), c.longNames ? "1" : "0") << c.typed;
        EXPECT_EQ(settings.FtpTlsWhenOffered, c.longNames ? 0 : 1) << c.typed;
        EXPECT_EQ(profile_value("FtpTlsWhenOffered"), c.longNames ? "0" : "1") << c.typed;
    }
}

}  // namespace

namespace {

TEST_F(OptionsLimitsTest, new_host_keys_are_refused_by_default_and_the_box_is_stored_apart) {
    // The profile has no AcceptNewHostKeys line, so the 0 expected below is the default and not a
    // stored value.
    write_profile("[Quorbel]\nLongNames=1\n");
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(settings.AcceptNewHostKeys, 0);
    // This starts as checked because the first opening must show the box unchecked.
    UINT shown = BST_CHECKED;
    headless::script_dialog(
        "OPTIONS", {[&](HWND dialog) { shown = IsDlgButtonChecked(dialog, IDC_OPTIONS_ACCEPT_HOST_KEYS); },
                    check_item(IDC_OPTIONS_ACCEPT_HOST_KEYS, true), press(IDOK)});
    EXPECT_EQ(ShowOptionsDialog(mainWindow), 1);
    EXPECT_EQ(shown, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(settings.AcceptNewHostKeys, 1);
    EXPECT_EQ(profile_value("AcceptNewHostKeys"), "1");
    // The script did not touch the long names box, so its 1 must survive an OK that changed
    // another box.
    EXPECT_EQ(profile_value("LongNames"), "1");

    // The second opening proves that the stored 1 is shown again, and that clearing the box writes
    // an explicit 0.
    headless::script_dialog(
        "OPTIONS", {[&](HWND dialog) { shown = IsDlgButtonChecked(dialog, IDC_OPTIONS_ACCEPT_HOST_KEYS); },
                    check_item(IDC_OPTIONS_ACCEPT_HOST_KEYS, false), press(IDOK)});
    EXPECT_EQ(ShowOptionsDialog(mainWindow), 1);
    EXPECT_EQ(shown, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(settings.AcceptNewHostKeys, 0);
    EXPECT_EQ(profile_value("AcceptNewHostKeys"), "0");
}

}  // namespace

namespace {

// Server times are kept unless the profile says 0, and the box writes 0 or 1.
TEST_F(OptionsLimitsTest, server_times_are_kept_by_default_and_the_box_stores_the_choice) {
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(settings.KeepServerTimes, 1);
    UINT times = BST_UNCHECKED;
    // One step serves both scripts. It comes first in each, so it records what the dialog showed
    // before the box is changed.
    const auto look = [&](HWND dialog) { times = IsDlgButtonChecked(dialog, IDC_OPTIONS_KEEP_SERVER_TIMES); };
    headless::script_dialog("OPTIONS", {look, check_item(IDC_OPTIONS_KEEP_SERVER_TIMES, false), press(IDOK)});
    EXPECT_EQ(ShowOptionsDialog(mainWindow), 1);
    EXPECT_EQ(times, static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(settings.KeepServerTimes, 0);
    EXPECT_EQ(profile_value("KeepServerTimes"), "0");

    // Going back from 0 to 1 shows that the choice works in both directions, and that a stored 0
    // overrides the default of 1.
    headless::script_dialog("OPTIONS", {look, check_item(IDC_OPTIONS_KEEP_SERVER_TIMES, true), press(IDOK)});
    EXPECT_EQ(ShowOptionsDialog(mainWindow), 1);
    EXPECT_EQ(times, static_cast<UINT>(BST_UNCHECKED)) << "the stored 0 shows";
    EXPECT_EQ(settings.KeepServerTimes, 1);
    EXPECT_EQ(profile_value("KeepServerTimes"), "1");
}

}  // namespace
