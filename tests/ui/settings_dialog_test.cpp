// The settings dialog on the booted program: what it shows, what OK writes and changes, Cancel, the
// download directory check, the collapsed proxy half and the script buttons.
#include "ui/settings_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/core/keyboard_focus.h"
#include "platform/core/text_access.h"
#include "platform/core/window_internal.h"
#include "resources/dialogs/setting_ids.h"
#include "tests/support/app_fixture.h"
#include "tests/support/test_transfer.h"
#include "url/url.h"

namespace {

using headless::DialogAction;
using headless::press;
using headless::set_item_text;

// What the dialog showed when a script step looked at it.
struct Shown {
    // Copies rather than handles, because the controls are gone once the dialog has closed, while
    // the checks run after show() has returned.
    std::string email, download, httpAddress, httpPort, ftpAddress, ftpPort;
    bool autoResume = false, overwrite = false, typeAuto = false, typeBinary = false, typeAscii = false;
    bool dropWindow = false, firewall = false, passive = false, httpScript = false, ftpScript = false;
    bool httpButtons = false, ftpButtons = false;
    HWND owner = nullptr;
    std::string caption;
};

// Each test boots the program on a profile text, hands the dialog a list of actions and then
// compares up to three places: what the controls showed, what win.ini holds and what the running
// `settings` hold. The three can differ on purpose, so a change to the dialog should be checked
// against each of them.
class SettingsDialogTest : public AppFixture {
  protected:
    // The two folders exist before boot() runs, so a profile or a typed text can name them as
    // valid download directories. A test that needs a missing one uses another name, such as
    // "gone".
    void SetUp() override {
        AppFixture::SetUp();
        std::filesystem::create_directory(folder.path("dl"));
        std::filesystem::create_directory(folder.path("other"));
    }

    // The text is kept in profileText so that a test can later compare the whole file with it. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void boot(const std::string& profile) {
        profileText = profile;
        write_profile(profile);
        ASSERT_NE(start(), nullptr);
    }

    std::string dos(const std::string& name) const { return native_to_dos(folder.path(name)); }
    // Gives the raw file, for checks that key() cannot make: the spelling of a key, the order of
    // lines, comments and other sections.
    std::string profile() const { return read_file(folder.path("win.ini")); }
    // Goes through GetProfileString, which ignores the case of key names. The fallback tells a key
    // that is not in the file from one that is there with an empty value, which matters where a
    // test proves that OK created no key.
    static std::string key(const char* name, const char* fallback = "(absent)") {
        char value[1100];
        GetProfileString("Quorbel", name, fallback, value, sizeof value);
        return value;
    }

    // The returned action runs later, inside show(), and fills `shown` by reference, so the
    // variable must outlive that call. It also notes the dialog's handle in dialogSeen for later
    // comparisons.
    DialogAction look(Shown& shown) {
        return [this, &shown](HWND dialog) {
            auto on = [dialog](int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; };
            auto enabled = [dialog](int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; };
            shown.email = dialog_item_text(dialog, IDC_SETTING_EMAIL);
            shown.download = dialog_item_text(dialog, IDC_SETTING_DOWNLOAD);
            shown.httpAddress = dialog_item_text(dialog, IDC_SETTING_HTTP_ADDRESS);
            shown.httpPort = dialog_item_text(dialog, IDC_SETTING_HTTP_PORT);
            shown.ftpAddress = dialog_item_text(dialog, IDC_SETTING_FTP_ADDRESS);
            shown.ftpPort = dialog_item_text(dialog, IDC_SETTING_FTP_PORT);
            shown.autoResume = on(IDC_SETTING_AUTO_RESUME);
            shown.overwrite = on(IDC_SETTING_OVERWRITE);
            shown.typeAuto = on(IDC_SETTING_TYPE_AUTO);
            shown.typeBinary = on(IDC_SETTING_TYPE_BINARY);
            shown.typeAscii = on(IDC_SETTING_TYPE_ASCII);
            shown.dropWindow = on(IDC_SETTING_DROP_WINDOW);
            shown.firewall = on(IDC_SETTING_FIREWALL);
            shown.passive = on(IDC_SETTING_PASSIVE);
            shown.httpScript = on(IDC_SETTING_HTTP_SCRIPT);
            shown.ftpScript = on(IDC_SETTING_FTP_SCRIPT);
            // True only when both Edit and Check are enabled; false means that at least one of
            // them is disabled. The same holds for the FTP pair.
            shown.httpButtons = enabled(IDC_SETTING_HTTP_EDIT) && enabled(IDC_SETTING_HTTP_CHECK);
            shown.ftpButtons = enabled(IDC_SETTING_FTP_EDIT) && enabled(IDC_SETTING_FTP_CHECK);
            shown.owner = GetParent(dialog);
            shown.caption = window_text(dialog);
            dialogSeen = dialog;
        };
    }

    // The actions are queued first because ShowSettingsDialog runs them before it returns. They
    // run in list order, so a look() between two presses sees the state at that moment. The result
    // is 0 for OK and Cancel alike.
    void show(std::vector<DialogAction> actions) {
        headless::script_dialog("setting", std::move(actions));
        EXPECT_EQ(ShowSettingsDialog(), 0);
    }

    // The profile as boot() wrote it. Comparing it with profile() proves that nothing was added,
    // removed or reordered, which a check of single keys would not.
    std::string profileText;
    // Used as a plain value after the dialog has closed, to compare with the recorded owner of a
    // message box or of a child dialog.
    HWND dialogSeen = nullptr;
};

// With no keys at all, each control must fall back to its default, and merely opening the dialog
// must bring the running Passive back in line with the profile.
TEST_F(SettingsDialogTest, empty_profile_shows_defaults_and_renews_running_passive) {
    boot("");
    settings.Passive = 0;  // as every FTP transfer leaves it
    Shown shown;
    show({look(shown), press(IDCANCEL)});
    EXPECT_EQ(shown.caption, "Setting");
    EXPECT_EQ(shown.owner, mainWindow);
    EXPECT_EQ(shown.email, "guest");
    EXPECT_EQ(shown.download, folder.path()) << "shown as the desktop names it";
    EXPECT_EQ(shown.httpAddress, "");
    EXPECT_EQ(shown.ftpAddress, "");
    // An absent port key shows as 23 in both fields, while an absent address shows as empty.
    EXPECT_EQ(shown.httpPort, "23");
    EXPECT_EQ(shown.ftpPort, "23");
    EXPECT_TRUE(shown.autoResume && !shown.overwrite);
    EXPECT_TRUE(shown.typeAuto && !shown.typeBinary && !shown.typeAscii);
    // Joined with ||, so one box that is set is enough to fail the check.
    EXPECT_FALSE(shown.dropWindow || shown.firewall || shown.httpScript || shown.ftpScript);
    EXPECT_TRUE(shown.passive);
    EXPECT_FALSE(shown.httpButtons || shown.ftpButtons);
    // The dialog was left with Cancel, so this 1 was not stored by OK: it is the default for the
    // absent Passive key, replacing the 0 set above.
    EXPECT_EQ(settings.Passive, 1);
}

// The values differ from the defaults of an empty profile, so a control that ignored its key would
// show. ResumeOption=1 selects overwrite, Filetype=2 selects ASCII and WindowMode=1 ticks the drop
// window. Only the FTP script is switched on, which proves that each pair of buttons follows its
// own flag.
TEST_F(SettingsDialogTest, opening_shows_the_profile_values) {
    boot("[Quorbel]\nemail=ann@example.org\nDOWNLOAD=" + dos("dl") +
         "\nFirewall=1\nPassive=0\nFirewallAddressHTTP=proxy.example\nFirewallPortHTTP=8080\n"
         "FirewallAddressFTP=ftpgate\nFirewallPortFTP=2121\nResumeOption=1\nFiletype=2\nWindowMode=1\n"
         "UseFTPScript=1\n");
    Shown shown;
    show({look(shown), press(IDCANCEL)});
    EXPECT_EQ(shown.email, "ann@example.org");
    EXPECT_EQ(shown.download, folder.path("dl"));
    EXPECT_EQ(shown.httpAddress, "proxy.example");
    EXPECT_EQ(shown.httpPort, "8080");
    EXPECT_EQ(shown.ftpAddress, "ftpgate");
    EXPECT_EQ(shown.ftpPort, "2121");
    EXPECT_TRUE(!shown.autoResume && shown.overwrite);
    EXPECT_TRUE(!shown.typeAuto && !shown.typeBinary && shown.typeAscii);
    EXPECT_TRUE(shown.dropWindow && shown.firewall && !shown.passive);
    EXPECT_TRUE(shown.ftpScript && shown.ftpButtons);
    EXPECT_FALSE(shown.httpScript || shown.httpButtons);
}

TEST_F(SettingsDialogTest, ok_writes_every_key_keeps_the_rest_and_changes_running_values) {
    // The comment line, the foreign section and CycleDownload have no control in the dialog, so
    // they show whether OK changes single keys or rewrites the file.
    boot("; my settings\n[Other]\nkeep=this\n[Quorbel]\nDOWNLOAD=" + dos("dl") + "\nCycleDownload=3\n");
    // A press toggles a check box, so the result depends on the starting state. Passive has no key
    // here and starts ticked, so one press stores 0; Firewall starts clear, so one press stores 1.
    // Firewall has to be on at OK for the proxy addresses and ports to be stored.
    show({set_item_text(IDC_SETTING_EMAIL, "ann@example.org"),
          set_item_text(IDC_SETTING_DOWNLOAD, dos("other")), press(IDC_SETTING_OVERWRITE),
          press(IDC_SETTING_TYPE_BINARY), press(IDC_SETTING_DROP_WINDOW), press(IDC_SETTING_FIREWALL),
          press(IDC_SETTING_PASSIVE), set_item_text(IDC_SETTING_HTTP_ADDRESS, "proxy.example"),
          set_item_text(IDC_SETTING_HTTP_PORT, "8080"), set_item_text(IDC_SETTING_FTP_ADDRESS, "ftpgate"),
          set_item_text(IDC_SETTING_FTP_PORT, "2121"), press(IDC_SETTING_HTTP_SCRIPT),
          press(IDC_SETTING_FTP_SCRIPT), press(IDOK)});

    EXPECT_EQ(key("email"), "ann@example.org");
    // key() would find the address under any spelling; the raw text shows that the name is written
    // as "EMAIL".
    EXPECT_NE(profile().find("\nEMAIL=ann@example.org\n"), std::string::npos);
    EXPECT_EQ(key("DOWNLOAD"), dos("other"));
    EXPECT_EQ(key("Firewall"), "1");
    EXPECT_EQ(key("FirewallAddressHTTP"), "proxy.example");
    EXPECT_EQ(key("FirewallPortHTTP"), "8080");
    EXPECT_EQ(key("FirewallAddressFTP"), "ftpgate");
    EXPECT_EQ(key("FirewallPortFTP"), "2121");
    EXPECT_EQ(key("ResumeOption"), "1");
    EXPECT_EQ(key("Filetype"), "1");
    EXPECT_EQ(key("Passive"), "0");
    EXPECT_EQ(key("WindowMode"), "1");
    EXPECT_EQ(key("UseHTTPScript"), "1");
    EXPECT_EQ(key("UseFTPScript"), "1");
    EXPECT_EQ(key("CycleDownload"), "3");
    // rfind with position 0 can match only at the very start, so the result 0 means that the file
    // still begins with these four lines, unchanged and in order.
    EXPECT_EQ(profile().rfind("; my settings\n[Other]\nkeep=this\n[Quorbel]\n", 0), 0u);

    EXPECT_EQ(settings.email, "ann@example.org");
    EXPECT_EQ(settings.DOWNLOAD, dos("other"));
    EXPECT_EQ(settings.Firewall, 1);
    EXPECT_EQ(settings.FirewallAddressHTTP, "proxy.example");
    EXPECT_EQ(settings.FirewallPortHTTP, 8080);
    EXPECT_EQ(settings.FirewallAddressFTP, "ftpgate");
    EXPECT_EQ(settings.FirewallPortFTP, 2121);
    EXPECT_EQ(settings.ResumeOption, 1);
    EXPECT_EQ(settings.Filetype, 1);
    EXPECT_EQ(settings.Passive, 0);
    EXPECT_EQ(settings.UseHTTPScript, 1);
    EXPECT_EQ(settings.UseFTPScript, 1);
    EXPECT_EQ(settings.WindowMode, 0);  // only the next start takes the drop window

    // The next start reads the e-mail address written as "EMAIL" under "email".
    settings.email.clear();
    // The running address was emptied just before, so the value checked next can come only from
    // the file.
    ReadTransferSettings();
    EXPECT_EQ(settings.email, "ann@example.org");
}

TEST_F(SettingsDialogTest, ports_from_1_to_65535_are_stored_and_a_field_without_one_is_0) {
    // Firewall=1 is needed here: with it clear, OK leaves the proxy ports alone and no case would
    // store anything.
    boot("[Quorbel]\nFirewall=1\nDOWNLOAD=" + dos("dl") + "\n");
    // Leading zeros and blanks around the number are accepted: "00080" gives 80 and " 21 " gives
    // 21. Any other character makes the whole field count as no port, so "80x" gives 0 and not 80.
    // The values 32767 and 32768 lie on either side of the signed 16-bit limit, where a port kept
    // in a short would turn negative.
    const std::pair<std::string, int> cases[] = {
        {"8080", 8080}, {"1", 1}, {"32767", 32767}, {"32768", 32768}, {"65535", 65535}, {"00080", 80},
        {"0", 0},       {"", 0},  {"abc", 0},       {"80x", 0},       {"-21", 0},       {" 21 ", 21},
    };
    for (const auto& [typed, stored] : cases) {
        // Both fields are set in each round, because the dialog opens with the values that the
        // previous round stored.
        show({set_item_text(IDC_SETTING_HTTP_PORT, typed), set_item_text(IDC_SETTING_FTP_PORT, typed),
              press(IDOK)});
        EXPECT_EQ(key("FirewallPortHTTP"), std::to_string(stored)) << typed;
        EXPECT_EQ(key("FirewallPortFTP"), std::to_string(stored)) << typed;
        EXPECT_EQ(settings.FirewallPortHTTP, stored) << typed;
        EXPECT_EQ(settings.FirewallPortFTP, stored) << typed;
    }
    // Text that is no port is stored as 0 without a message; only numbers above 65535 are refused.
    EXPECT_TRUE(headless::message_boxes().empty());
}

// Stored, such a port would wrap round to another one (70000 is 4464). The message names the port
// and the caret goes to it.
TEST_F(SettingsDialogTest, a_port_above_65535_is_refused_and_nothing_is_stored) {
    // Both ports start with valid, distinct values, so a write to either key, or a swap of the
    // two, would show in the checks below.
    boot("[Quorbel]\nFirewall=1\nFirewallPortHTTP=8080\nFirewallPortFTP=2121\nDOWNLOAD=" + dos("dl") + "\n");
    const std::pair<int, std::string> fields[] = {
        {IDC_SETTING_HTTP_PORT, "The HTTP proxy port is a number from 1 to 65535"},
        {IDC_SETTING_FTP_PORT, "The FTP proxy port is a number from 1 to 65535"},
    };
    // 65536 is the first value out of range. 99999999999 does not fit in 32 bits, so it must be
    // refused and not wrap to a number that looks valid.
    for (const std::string typed : {"65536", "70000", "99999999999"}) {
        for (const auto& [field, message] : fields) {
            // The list of message boxes grows over all rounds, so each round compares with the
            // count it started from.
            const size_t boxes = headless::message_boxes().size();
            int focused = 0;
            LRESULT selection = 0;
            // The third action runs after the refused OK, while the dialog is still open; the
            // focus and the selection can be read only then. Cancel then leaves without storing
            // the text.
            show({set_item_text(field, typed), press(IDOK),
                  [&](HWND dialog) {
                      focused = GetDlgCtrlID(GetFocus());
                      selection = SendDlgItemMessage(dialog, field, EM_GETSEL, 0, 0);
                  },
                  press(IDCANCEL)});
            ASSERT_EQ(headless::message_boxes().size(), boxes + 1) << typed;
            EXPECT_EQ(headless::message_boxes().back().text, message);
            EXPECT_EQ(focused, field) << typed;
            // EM_GETSEL returns the start in the low word and the end in the high word. For
            // "65536" that is start 0 and end 5, thus MAKELONG(0, 5).
            EXPECT_EQ(selection, MAKELONG(0, typed.size())) << "the whole number selected";
            EXPECT_EQ(key("FirewallPortHTTP"), "8080") << typed;
            EXPECT_EQ(key("FirewallPortFTP"), "2121") << typed;
            EXPECT_EQ(settings.FirewallPortHTTP, 8080);
        }
    }
}

TEST_F(SettingsDialogTest, a_port_above_65535_from_the_profile_is_refused_until_it_is_mended) {
    boot("[Quorbel]\nFirewall=1\nFirewallPortHTTP=70000\nFirewallPortFTP=2121\nDOWNLOAD=" + dos("dl") + "\n");
    // Nothing is typed: the 70000 comes from the file into the field, and OK checks it just as it
    // would a typed number.
    show({press(IDOK)});
    ASSERT_EQ(headless::message_boxes().size(), 1u);
    EXPECT_EQ(headless::message_boxes().back().text, "The HTTP proxy port is a number from 1 to 65535");
    // The refused OK must not mend or clear the key on its own; it changes only after a valid port
    // is entered.
    EXPECT_EQ(key("FirewallPortHTTP"), "70000");
    show({set_item_text(IDC_SETTING_HTTP_PORT, "8080"), press(IDOK)});
    // Still the one box from the first OK, so the second OK was accepted without a message.
    EXPECT_EQ(headless::message_boxes().size(), 1u);
    EXPECT_EQ(key("FirewallPortHTTP"), "8080");
    EXPECT_EQ(settings.FirewallPortHTTP, 8080);
}

// The Firewall flag itself does change, in the file and in the running settings. What stays is the
// addresses and ports, so that switching the proxy on again finds the old values.
TEST_F(SettingsDialogTest, ok_without_firewall_leaves_proxy_keys_and_running_values_alone) {
    boot("[Quorbel]\nFirewall=1\nFirewallAddressHTTP=proxy.example\nFirewallPortHTTP=8080\nDOWNLOAD=" +
         dos("dl") + "\n");
    // The first press clears Firewall, which the profile had set. The texts then go into fields
    // that the collapsed dialog no longer shows, and OK must ignore them.
    show({press(IDC_SETTING_FIREWALL), set_item_text(IDC_SETTING_HTTP_ADDRESS, "elsewhere"),
          set_item_text(IDC_SETTING_HTTP_PORT, "3128"), set_item_text(IDC_SETTING_FTP_ADDRESS, "gate"),
          press(IDOK)});
    EXPECT_EQ(key("Firewall"), "0");
    EXPECT_EQ(key("FirewallAddressHTTP"), "proxy.example");
    EXPECT_EQ(key("FirewallPortHTTP"), "8080");
    // The FTP keys were never in the profile, so "(absent)" proves that OK did not create them
    // from the typed "gate" or from a default.
    EXPECT_EQ(key("FirewallAddressFTP"), "(absent)");
    EXPECT_EQ(key("FirewallPortFTP"), "(absent)");
    EXPECT_EQ(settings.Firewall, 0);
    EXPECT_EQ(settings.FirewallAddressHTTP, "proxy.example");
    EXPECT_EQ(settings.FirewallPortHTTP, 8080);
    EXPECT_EQ(settings.FirewallAddressFTP, "");
}

TEST_F(SettingsDialogTest, cancel_and_close_write_nothing_and_put_script_flags_back) {
    boot("[Quorbel]\nUseHTTPScript=1\nDOWNLOAD=" + dos("dl") + "\n");
    // Both ways of leaving must behave alike. The second round relies on the first having restored
    // everything, since it starts from the same file and the same running flags.
    for (DialogAction leave :
         {press(IDCANCEL), DialogAction([](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); })}) {
        Shown afterClicks;
        // Neither 0 nor 1, so the check for 1 below also proves that the action ran.
        int runningFtpFlag = -1;
        // The two script presses go in opposite directions: FTP from 0 to 1 and HTTP from 1 to 0.
        // Putting them back therefore means restoring the earlier values, not just clearing both
        // flags.
        show({set_item_text(IDC_SETTING_EMAIL, "x@y"), press(IDC_SETTING_OVERWRITE),
              press(IDC_SETTING_FIREWALL), press(IDC_SETTING_FTP_SCRIPT), press(IDC_SETTING_HTTP_SCRIPT),
              look(afterClicks), [&](HWND) { runningFtpFlag = settings.UseFTPScript; }, leave});
        // The Use Script boxes act at once, buttons and running flags alike.
        EXPECT_TRUE(afterClicks.ftpButtons);
        EXPECT_FALSE(afterClicks.httpButtons);
        EXPECT_EQ(runningFtpFlag, 1);
        EXPECT_EQ(settings.UseFTPScript, 0);
        EXPECT_EQ(settings.UseHTTPScript, 1);
        EXPECT_EQ(settings.ResumeOption, 0);
        EXPECT_EQ(settings.Firewall, 0);
        // Compares the whole file, so a key written with its default value would be noticed too.
        EXPECT_EQ(profile(), profileText);
    }
}

TEST_F(SettingsDialogTest, missing_download_dir_beeps_stays_open_and_writes_nothing) {
    boot("[Quorbel]\nDOWNLOAD=" + dos("dl") + "\n");
    // This path exists but is no directory, so a check for mere existence would wrongly accept it.
    write_file(folder.path("plain"), "a file, not a folder");
    bool openAfterRefusals = false;
    // Three refusals in one dialog: a missing folder, a plain file and an empty field. Only the
    // fourth OK names a real folder. The address is typed before the first refusal and must still
    // be there to be stored by the last OK.
    show({set_item_text(IDC_SETTING_EMAIL, "ann@example.org"),
          set_item_text(IDC_SETTING_DOWNLOAD, dos("gone")), press(IDOK),
          set_item_text(IDC_SETTING_DOWNLOAD, dos("plain")), press(IDOK),
          set_item_text(IDC_SETTING_DOWNLOAD, ""), press(IDOK),
          [&](HWND dialog) {
              // Reached only after three refused OKs; the file and the running value are checked
              // here because the final OK changes both.
              openAfterRefusals = IsWindow(dialog) != 0;
              dialogSeen = dialog;
              EXPECT_EQ(profile(), profileText);
              EXPECT_EQ(settings.DOWNLOAD, dos("dl"));
          },
          set_item_text(IDC_SETTING_DOWNLOAD, dos("other")), press(IDOK)});
    EXPECT_TRUE(openAfterRefusals);
    EXPECT_EQ(headless::beep_count(), 3);
    ASSERT_EQ(headless::message_boxes().size(), 3u);
    for (const auto& box : headless::message_boxes()) {
        EXPECT_EQ(box.caption + ": " + box.text, "Error: Download dir does not exist");
        EXPECT_EQ(box.flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION | MB_TASKMODAL));
        // The box must belong to the dialog itself and not to the main window behind it.
        EXPECT_EQ(box.owner, dialogSeen);
    }
    EXPECT_EQ(key("DOWNLOAD"), dos("other"));
    EXPECT_EQ(key("email"), "ann@example.org");
}

// The field takes the folder as the desktop names it or DOS-style; the profile keeps the DOS form.
TEST_F(SettingsDialogTest, the_download_dir_is_typed_either_way_and_stored_dos_style) {
    boot("[Quorbel]\nDOWNLOAD=" + dos("dl") + "\n");
    // Four spellings of one folder: the desktop's path, the same with a trailing slash, the DOS
    // form, and one with a doubled slash. All must be stored as one identical DOS text.
    for (const std::string& typed :
         {folder.path("other"), folder.path("other") + "/", dos("other"), folder.path() + "//other"}) {
        show({set_item_text(IDC_SETTING_DOWNLOAD, typed), press(IDOK)});
        EXPECT_EQ(key("DOWNLOAD"), dos("other")) << typed;
        EXPECT_EQ(settings.DOWNLOAD, dos("other")) << typed;
    }
}

// Browse opens the desktop's chooser at the folder in the field and puts the chosen one there;
// a cancelled chooser changes nothing.
TEST_F(SettingsDialogTest, browse_puts_the_chosen_folder_in_the_field) {
    boot("[Quorbel]\nDOWNLOAD=" + dos("dl") + "\n");
    // The answers are taken in the order given: the first chooser is cancelled, the second returns
    // "other".
    headless::answer_folder_choice(std::nullopt);
    headless::answer_folder_choice(folder.path("other"));
    std::string afterCancel, afterChoice;
    show({press(IDC_SETTING_BROWSE),
          [&](HWND dialog) { afterCancel = dialog_item_text(dialog, IDC_SETTING_DOWNLOAD); },
          press(IDC_SETTING_BROWSE),
          [&](HWND dialog) { afterChoice = dialog_item_text(dialog, IDC_SETTING_DOWNLOAD); }, press(IDOK)});
    // Both choosers open at "dl", because the cancelled one left the field as it was. The field
    // shows the desktop's form, and OK turns it into the DOS form.
    EXPECT_EQ(headless::folder_choices_opened(),
              (std::vector<std::string>{folder.path("dl"), folder.path("dl")}));
    EXPECT_EQ(afterCancel, folder.path("dl"));
    EXPECT_EQ(afterChoice, folder.path("other"));
    EXPECT_EQ(key("DOWNLOAD"), dos("other"));
}

TEST_F(SettingsDialogTest, proxy_half_is_cut_off_at_the_rule_while_firewall_is_clear) {
    boot("[Quorbel]\nFirewall=1\n");
    RECT full{};
    // The size with Firewall set is measured first, as the reference for the collapsed and
    // expanded sizes below.
    show({[&](HWND dialog) { GetWindowRect(dialog, &full); }, press(IDCANCEL)});

    // Changed in the file between two openings, without a restart; the dialog must take Firewall
    // from the profile each time it opens.
    WriteProfileString("Quorbel", "Firewall", "0");
    std::vector<RECT> rects;
    int ruleTop = -1;
    int collapsedClientHeight = -1;
    // Called three times: after opening with Firewall clear, after ticking it and after clearing
    // it again. So rects[0] and rects[2] are collapsed and rects[1] is whole.
    auto keep = [&](HWND dialog) {
        RECT rect;
        GetWindowRect(dialog, &rect);
        rects.push_back(rect);
    };
    show({keep,
          [&](HWND dialog) {
              ruleTop = find_window(GetDlgItem(dialog, IDC_SETTING_RULE))->rect.top;
              RECT client;
              GetClientRect(dialog, &client);
              collapsedClientHeight = client.bottom;
          },
          press(IDC_SETTING_FIREWALL), keep, press(IDC_SETTING_FIREWALL), keep, press(IDCANCEL)});
    // Must be fatal, since the checks below index the three entries.
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_GT(ruleTop, 0);
    // A client area of height N shows rows 0 to N-1, so equality with the rule's top means that
    // the rule is the first thing cut off.
    EXPECT_EQ(collapsedClientHeight, ruleTop);
    // Only the bottom edge may move; the dialog must neither shift nor change width as it folds.
    for (const RECT& rect : rects) {
        EXPECT_EQ(rect.left, full.left);
        EXPECT_EQ(rect.top, full.top);
        EXPECT_EQ(rect.right, full.right);
    }
    EXPECT_EQ(rects[1].bottom, full.bottom);
    EXPECT_LT(rects[0].bottom, full.bottom);
    EXPECT_EQ(rects[2].bottom, rects[0].bottom);
}

// Tab walks only over what the user can see: the proxy half's fields and boxes while Firewall is on.
TEST_F(SettingsDialogTest, tab_skips_the_proxy_controls_while_firewall_is_clear) {
    // With UseHTTPScript=1 the HTTP Edit button is enabled and must be reached in the whole
    // dialog. The FTP script stays off, so its Edit button must be skipped even there, because it
    // is disabled.
    boot("[Quorbel]\nUseHTTPScript=1\nDOWNLOAD=" + dos("dl") + "\n");
    // Collects the control under the focus before each Tab and stops when the focus is back where
    // it began. The starting control is therefore included, wherever the previous action left the
    // focus.
    auto tab_round = [](std::set<int>& ids) {
        return [&ids](HWND dialog) {
            HWND first = GetFocus();
            do {
                ids.insert(GetDlgCtrlID(GetFocus()));
                user_tab(dialog, false);
            } while (GetFocus() != first && ids.size() < 100);
        };
    };
    std::set<int> collapsed, whole;
    show({tab_round(collapsed), press(IDC_SETTING_FIREWALL), tab_round(whole), press(IDCANCEL)});
    const int proxyControls[] = {IDC_SETTING_HTTP_ADDRESS, IDC_SETTING_HTTP_PORT,   IDC_SETTING_HTTP_SCRIPT,
                                 IDC_SETTING_HTTP_EDIT,    IDC_SETTING_FTP_ADDRESS, IDC_SETTING_FTP_PORT,
                                 IDC_SETTING_FTP_SCRIPT};
    for (const int id : proxyControls) {
        EXPECT_EQ(collapsed.count(id), 0u) << id;
        EXPECT_EQ(whole.count(id), 1u) << id;
    }
    EXPECT_EQ(collapsed.count(IDC_SETTING_EMAIL), 1u);
    EXPECT_EQ(collapsed.count(IDC_SETTING_FIREWALL), 1u);
    EXPECT_EQ(whole.count(IDC_SETTING_FTP_EDIT), 0u) << "disabled without its script";
}

TEST_F(SettingsDialogTest, edit_script_starts_the_editor_on_the_script_as_one_argument) {
    // The blank in the folder name is the point: an unquoted path would fall apart into two
    // arguments.
    const std::string install = folder.path("my scripts");
    std::filesystem::create_directory(install);
    boot("[Quorbel]\nINSTALLDIR=" + native_to_dos(install) + "\nUseHTTPScript=1\nUseFTPScript=1\n");
    // Only the FTP script exists beforehand, so the two buttons cover both cases: a script to be
    // created and one to be left alone.
    write_file(install + "/pxftp.txt", "EXIT\r\n");
    const std::string http = install + "/pxhttp.txt";
    const std::string ftp = install + "/pxftp.txt";
    // Without an Editor line, xdg-open is used. With %s the path takes its place; without %s it is
    // added as the last argument. Quotes keep a program path with a blank together.
    const std::pair<std::string, std::vector<std::string>> editors[] = {
        {"", {"xdg-open", http, "xdg-open", ftp}},
        {"Editor=gedit --new-window %s\n", {"gedit", "--new-window", http, "gedit", "--new-window", ftp}},
        {"Editor=\"/opt/my editor/ed\" -l1\n",
         {"/opt/my editor/ed", "-l1", http, "/opt/my editor/ed", "-l1", ftp}},
    };
    for (const auto& [editorLine, expected] : editors) {
        // Editor changes while the program runs, so the line must be read afresh and not only at
        // the start.
        write_profile("[Quorbel]\nINSTALLDIR=" + native_to_dos(install) +
                      "\nUseHTTPScript=1\nUseFTPScript=1\n" + editorLine);
        // Clears the recorded launches, so the expected two belong to this round alone.
        headless::reset();
        bool stayedOpen = false;
        show({press(IDC_SETTING_HTTP_EDIT), press(IDC_SETTING_FTP_EDIT),
              [&](HWND dialog) { stayedOpen = IsWindow(dialog) != 0; }, press(IDCANCEL)});
        std::vector<std::string> words;
        // All arguments are joined into one list, in which a path split at its blank would add an
        // extra word and fail the comparison.
        for (const auto& argv : headless::launched_programs()) {
            words.insert(words.end(), argv.begin(), argv.end());
        }
        EXPECT_EQ(words, expected) << editorLine;
        EXPECT_EQ(headless::launched_programs().size(), 2u);
        EXPECT_TRUE(stayedOpen);
    }
    // A script that was not there is created empty for the editor; one that was is left as it was.
    EXPECT_EQ(read_file(http), "");
    // The mask leaves just the nine read, write and execute bits; the created script must be
    // readable and writable by its owner alone, mode 0600.
    EXPECT_EQ(std::filesystem::status(http).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(read_file(ftp), "EXIT\r\n");
}

TEST_F(SettingsDialogTest, check_syntax_checks_its_own_script_and_leaves_running_protocol) {
    // One script is valid and the other is not, so the two messages show which file each button
    // checked. FTP is pressed first, hence the error is the first box.
    boot("[Quorbel]\nUseHTTPScript=1\nUseFTPScript=1\n");
    write_file(folder.path("pxhttp.txt"), "EXIT\r\n");
    write_file(folder.path("pxftp.txt"), "BOGUS\r\n");
    TestTransfer().protocol = PROTOCOL_UNKNOWN;  // a sentinel no check sets
    Shown shown;
    show({look(shown), press(IDC_SETTING_FTP_CHECK), press(IDC_SETTING_HTTP_CHECK), press(IDCANCEL)});
    ASSERT_EQ(headless::message_boxes().size(), 2u);
    EXPECT_EQ(headless::message_boxes()[0].text, " Illegal 1 in script file");
    EXPECT_EQ(headless::message_boxes()[1].text, "Script check complete");
    EXPECT_EQ(headless::message_boxes()[0].owner, dialogSeen);
    EXPECT_EQ(TestTransfer().protocol, PROTOCOL_UNKNOWN);
}

TEST_F(SettingsDialogTest, options_opens_owned_by_the_dialog_and_help_shows_context_10) {
    boot("");
    HWND optionsOwner = nullptr;
    // Has to be queued before the settings dialog opens, because Options is opened from within it,
    // before show() returns.
    headless::script_dialog("OPTIONS", {[&](HWND options) { optionsOwner = GetParent(options); }});
    Shown shown;
    show({look(shown), press(IDC_SETTING_OPTIONS), press(IDC_SETTING_HELP), press(IDCANCEL)});
    EXPECT_EQ(headless::opened_dialogs(), (std::vector<std::string>{"setting", "OPTIONS"}));
    EXPECT_EQ(optionsOwner, dialogSeen);
    ASSERT_EQ(headless::launched_programs().size(), 1u);
    const std::string url = headless::launched_programs()[0].back();
    // The suffix "#context-10" is 11 characters long, so only the end of the address is compared
    // and the location of the help file does not matter.
    EXPECT_EQ(url.substr(url.size() - 11), "#context-10");
}

}  // namespace
