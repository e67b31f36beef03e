// Edit fields: the typing limit, password fields and the selection.
#include <string>

#include "tests/platform/controls_parent.h"

namespace {

// Checks the edit field's typing limit, change notifications, password display and selection. Each
// test creates a field in the recording parent and compares two ways in: edit_user_type acts as
// the user and obeys the limit and the disabled state, while SetWindowText goes around the limit
// and tells the parent nothing. Results are read from the control itself and from record().
class EditTest : public ControlsTest {
  protected:
    HWND edit(DWORD style = ES_AUTOHSCROLL, int id = 102) { return make("EDIT", nullptr, style, id, 13); }
};

TEST_F(EditTest, typing_stops_at_the_limit_but_settext_does_not) {
    HWND field = edit();
    // Five characters more than the default limit of 30000, so the cut shows in the length.
    const std::string longText(30005, 'u');
    edit_user_type(field, longText.c_str());
    EXPECT_EQ(GetWindowTextLength(field), 30000) << "the default limit";

    send(field, EM_LIMITTEXT, 254);
    SetWindowText(field, longText.c_str());
    EXPECT_EQ(GetWindowTextLength(field), 30005);
    // Typing replaces the whole text: the 30005 characters set above give way to the first 254
    // typed ones.
    edit_user_type(field, longText.c_str());
    EXPECT_EQ(GetWindowTextLength(field), 254);
}

TEST_F(EditTest, typing_notifies_en_change_only_for_a_change) {
    HWND field = edit();
    SetWindowText(field, "start");
    EXPECT_TRUE(record().commands.empty());
    edit_user_type(field, "ftp://h/f");
    // The same text again leaves the field unchanged, so one notification in total is expected.
    edit_user_type(field, "ftp://h/f");
    ASSERT_EQ(record().commands.size(), 1u);
    EXPECT_EQ(record().commands[0].id, 102u);
    EXPECT_EQ(record().commands[0].code, EN_CHANGE);
    EXPECT_EQ(record().commands[0].controlText, "ftp://h/f");
    EXPECT_EQ(send(field, EM_GETSEL), static_cast<LRESULT>(MAKELONG(9, 9)))
        << "the caret ends after the text";
}

TEST_F(EditTest, password_field_shows_stars_and_gives_the_real_text) {
    HWND password = edit(ES_PASSWORD | ES_AUTOHSCROLL, 109);
    edit_user_type(password, "s3cret");
    EXPECT_EQ(edit_display_text(password), "******");
    EXPECT_EQ(window_text(password), "s3cret");
    // A field without ES_PASSWORD shows that the stars come from the style.
    HWND plain = edit(ES_AUTOHSCROLL, 110);
    SetWindowText(plain, "visible");
    EXPECT_EQ(edit_display_text(plain), "visible");
}

TEST_F(EditTest, selection_takes_both_ends_in_lparam_and_stays_within_the_text) {
    HWND field = edit();
    SetWindowText(field, "ftp://host/");
    // The low word of lParam is the start and the high word the end. An end of 0xFFFF is cut to
    // the text length, 11.
    send(field, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    EXPECT_EQ(send(field, EM_GETSEL), static_cast<LRESULT>(MAKELONG(0, 11)));
    // Ends given in reverse are put in order, so 8 and 3 become 3 to 8.
    send(field, EM_SETSEL, 0, MAKELPARAM(8, 3));
    EXPECT_EQ(send(field, EM_GETSEL), static_cast<LRESULT>(MAKELONG(3, 8)));
    // A start of 0xFFFF removes the selection and leaves the caret at the old selection's upper
    // end, 8, not at the text's end, 11.
    send(field, EM_SETSEL, 0, MAKELPARAM(0xFFFF, 0));
    EXPECT_EQ(send(field, EM_GETSEL), static_cast<LRESULT>(MAKELONG(8, 8))) << "deselected at the end";
    // Both ends lie past the text, so both are cut to 11.
    send(field, EM_SETSEL, 0, MAKELPARAM(40, 50));
    EXPECT_EQ(send(field, EM_GETSEL), static_cast<LRESULT>(MAKELONG(11, 11)));
    // A new text puts the selection back to 0, 0.
    SetWindowText(field, "new");
    EXPECT_EQ(send(field, EM_GETSEL), 0);
}

TEST_F(EditTest, disabled_field_takes_no_typing) {
    HWND field = edit();
    EnableWindow(field, FALSE);
    edit_user_type(field, "typed");
    EXPECT_EQ(window_text(field), "");
    EXPECT_TRUE(record().commands.empty());
}

}  // namespace
