// Buttons: check boxes, radio groups, owner-drawn press and release, and BN_CLICKED.
#include <vector>

#include "tests/platform/controls_parent.h"

namespace {

// Each test makes buttons under one parent window and reads from record() what that parent was
// sent: commands, draw requests and message numbers in order of arrival.
class ButtonTest : public ControlsTest {
  protected:
    HWND button(const char* text, DWORD style, int id) { return make("BUTTON", text, style, id, 20); }
    static LRESULT check_of(HWND control) { return send(control, BM_GETCHECK); }
};

// A group runs from one control with WS_GROUP to the next, so the second static text ends the
// first group. That makes 31 and 32 one group and 33 to 35 the other, and a click clears marks
// only inside its own.
TEST_F(ButtonTest, auto_radio_click_checks_it_alone_within_its_group) {
    make("STATIC", "Resume option", SS_LEFT | WS_GROUP, -1, 12);
    HWND resume = button("Auto Resume", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 31);
    HWND overwrite = button("Overwrite", BS_AUTORADIOBUTTON, 32);
    make("STATIC", "File type option", SS_LEFT | WS_GROUP, -1, 12);
    HWND automatic = button("Auto", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 33);
    HWND binary = button("Binary", BS_AUTORADIOBUTTON, 34);
    HWND ascii = button("ASCII", BS_AUTORADIOBUTTON, 35);

    // CheckRadioButton clears the whole range of ids and checks the last argument, here Auto
    // Resume and then ASCII. It sends the parent no BN_CLICKED, so the two commands counted at the
    // end come from the two clicks alone.
    CheckRadioButton(parent, 31, 32, 31);
    CheckRadioButton(parent, 33, 35, 35);
    button_user_click(binary);
    EXPECT_EQ(check_of(binary), BST_CHECKED);
    EXPECT_EQ(check_of(ascii), BST_UNCHECKED);
    EXPECT_EQ(check_of(automatic), BST_UNCHECKED);
    EXPECT_EQ(check_of(resume), BST_CHECKED) << "another group";

    button_user_click(overwrite);
    EXPECT_EQ(check_of(resume), BST_UNCHECKED);
    EXPECT_EQ(check_of(binary), BST_CHECKED);

    ASSERT_EQ(record().commands.size(), 2u);
    EXPECT_EQ(record().commands[0].id, 34u);
    EXPECT_EQ(record().commands[0].code, BN_CLICKED);
    EXPECT_EQ(record().commands[0].control, binary);
    EXPECT_EQ(record().commands[1].id, 32u);
}

// All three clicks are reported, including the one on the manual box, whose state does not change:
// the BN_CLICKED is what tells the owner to set the check.
TEST_F(ButtonTest, check_boxes_toggle_only_when_automatic) {
    HWND firewall = button("Firewall", BS_AUTOCHECKBOX, 30);
    HWND manual = button("Manual", BS_CHECKBOX, 40);
    button_user_click(firewall);
    EXPECT_EQ(check_of(firewall), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(parent, 30), static_cast<UINT>(BST_CHECKED));
    button_user_click(firewall);
    EXPECT_EQ(check_of(firewall), BST_UNCHECKED);
    button_user_click(manual);
    EXPECT_EQ(check_of(manual), BST_UNCHECKED) << "the owner checks a plain check box itself";
    EXPECT_EQ(record().commands.size(), 3u);
}

// The value 2 is the third, indeterminate state, which a two-state box does not take on; it stays
// checked. A push button has no check state, so setting one leaves it at 0.
TEST_F(ButtonTest, setcheck_keeps_each_kind_to_its_states) {
    HWND box = button("box", BS_AUTOCHECKBOX, 1);
    HWND push = button("push", BS_PUSHBUTTON, 2);
    send(box, BM_SETCHECK, 1);
    EXPECT_EQ(check_of(box), BST_CHECKED);
    send(box, BM_SETCHECK, 2);
    EXPECT_EQ(check_of(box), BST_CHECKED) << "two states only";
    send(box, BM_SETCHECK, BST_UNCHECKED);
    EXPECT_EQ(check_of(box), BST_UNCHECKED);
    send(push, BM_SETCHECK, BST_CHECKED);
    EXPECT_EQ(check_of(push), BST_UNCHECKED);
    EXPECT_TRUE(record().commands.empty()) << "BM_SETCHECK does not notify";
}

TEST_F(ButtonTest, owner_drawn_button_redraws_on_press_and_release_then_clicks) {
    HWND deleteButton = button(nullptr, BS_OWNERDRAW, 115);
    // Taking the focus causes a draw of its own. It is checked and then cleared, so that the
    // counts below start at zero with the press.
    SetFocus(deleteButton);
    ASSERT_FALSE(record().draws.empty());
    EXPECT_EQ(record().draws.back().itemAction, ODA_FOCUS);
    EXPECT_EQ(record().draws.back().itemState & ODS_FOCUS, ODS_FOCUS);
    record().draws.clear();
    record().messages.clear();

    button_user_press(deleteButton, true);
    EXPECT_EQ(send(deleteButton, BM_GETSTATE) & BST_PUSHED, BST_PUSHED);
    ASSERT_EQ(record().draws.size(), 1u);
    EXPECT_EQ(record().draws[0].CtlType, ODT_BUTTON);
    EXPECT_EQ(record().draws[0].CtlID, 115u);
    EXPECT_EQ(record().draws[0].itemAction, ODA_SELECT);
    EXPECT_EQ(record().draws[0].itemState & ODS_SELECTED, ODS_SELECTED);
    EXPECT_TRUE(record().commands.empty()) << "nothing happens until the release";

    button_user_press(deleteButton, false);
    ASSERT_EQ(record().draws.size(), 2u);
    EXPECT_EQ(record().draws[1].itemAction, ODA_SELECT);
    EXPECT_EQ(record().draws[1].itemState & ODS_SELECTED, 0u);
    // The order matters: the button is redrawn as released before the command goes out, so a slow
    // command handler does not leave it looking pressed.
    EXPECT_EQ(record().messages, (std::vector<UINT>{WM_DRAWITEM, WM_DRAWITEM, WM_COMMAND}));
    EXPECT_EQ(record().commands[0].id, 115u);

    button_user_press(deleteButton, false);
    EXPECT_EQ(record().messages.size(), 3u) << "a release without a press does nothing";
}

TEST_F(ButtonTest, owner_drawn_button_paints_itself_whole_through_the_parent) {
    HWND exitButton = button(nullptr, BS_OWNERDRAW, 11);
    // Moving the button leaves it needing a paint. Draws up to this point are cleared, so the one
    // that remains is the full paint that UpdateWindow forces at once.
    MoveWindow(exitButton, 384, 2, 64, 50, TRUE);
    record().draws.clear();
    UpdateWindow(exitButton);
    ASSERT_EQ(record().draws.size(), 1u);
    const DRAWITEMSTRUCT& draw = record().draws[0];
    EXPECT_EQ(draw.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(draw.hwndItem, exitButton);
    EXPECT_NE(draw.hDC, nullptr);
    // The rectangle is in the button's own coordinates: its right edge is its width of 64, not 384
    // + 64.
    EXPECT_EQ(draw.rcItem.right, 64);
    EXPECT_EQ(draw.rcItem.bottom, 50);
}

// Only a change of state draws. The second TRUE finds the button already down, so three messages
// give two draws, and letting go this way is not a click.
TEST_F(ButtonTest, setstate_holds_a_button_down_without_clicking) {
    HWND newButton = button(nullptr, BS_OWNERDRAW, 119);
    record().draws.clear();
    send(newButton, BM_SETSTATE, TRUE);
    send(newButton, BM_SETSTATE, TRUE);
    send(newButton, BM_SETSTATE, FALSE);
    EXPECT_EQ(record().draws.size(), 2u);
    EXPECT_TRUE(record().commands.empty());
}

// The same OK button is clicked disabled and then enabled, so the single command at the end must
// come from the second click. The group box never reports one.
TEST_F(ButtonTest, group_boxes_and_disabled_buttons_take_no_clicks) {
    HWND group = button("Proxy Server FTP", BS_GROUPBOX, -1);
    HWND ok = button("OK", BS_DEFPUSHBUTTON, IDOK);
    EnableWindow(ok, FALSE);
    button_user_click(group);
    button_user_click(ok);
    EXPECT_TRUE(record().commands.empty());
    EnableWindow(ok, TRUE);
    button_user_click(ok);
    ASSERT_EQ(record().commands.size(), 1u);
    EXPECT_EQ(record().commands[0].id, static_cast<WPARAM>(IDOK));
    EXPECT_EQ(GetFocus(), nullptr) << "a clicked push button leaves the focus where it was";
    HWND box = button("Firewall", BS_AUTOCHECKBOX, 12);
    button_user_click(box);
    EXPECT_EQ(GetFocus(), box) << "a clicked check box takes it";
}

TEST_F(ButtonTest, setstyle_changes_the_default_push_button) {
    HWND ok = button("OK", BS_DEFPUSHBUTTON, IDOK);
    // BM_SETSTYLE replaces the button's type, while window styles such as WS_CHILD have to
    // survive; a button that lost WS_CHILD would no longer count as a child window.
    send(ok, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLong(ok, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG_PTR>(BS_PUSHBUTTON));
    EXPECT_NE(GetWindowLong(ok, GWL_STYLE) & WS_CHILD, 0);
}

}  // namespace
