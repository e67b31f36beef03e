// Combo boxes: the drop-down list that shows its selection, the one with an edit part, look-ups
// and the user's choices.
#include <string>

#include "tests/platform/controls_parent.h"

namespace {

// Drives combo boxes by messages and by simulated user actions, then checks the replies, the
// window text and what the parent was told. Each test builds its control with make_combo, which
// fills the list through CB_ADDSTRING, so a sorting style decides the final indices. Changes made
// by message are expected to stay silent, while typing and choosing reach the recording parent as
// WM_COMMAND and are read back through record(). The style chosen matters: with CBS_DROPDOWNLIST
// the text follows the selection, with CBS_DROPDOWN the edit part holds a text of its own.
class ComboBoxTest : public ControlsTest {
  protected:
    HWND make_combo(DWORD style, std::initializer_list<const char*> items, int id = 101) {
        HWND combo = make("COMBOBOX", "List", style, id);
        for (const char* item : items) {
            send_text(combo, CB_ADDSTRING, 0, item);
        }
        return combo;
    }
};

// The search begins with the item after start, so -1 begins at item 0. The expected value is the
// index found or CB_ERR.
struct ExactCase {
    const char* name;
    WPARAM start;
    const char* text;
    LRESULT expected;
};

TEST_F(ComboBoxTest, findstringexact_matches_whole_texts_ignoring_case) {
    // Items 1 and 3 differ only in case, so the start index alone decides which of them is found.
    HWND combo = make_combo(CBS_DROPDOWN, {"ftp://h/dir/", "ftp://h/", "http://w/", "FTP://H/"});
    // From start 1 the search looks at item 2, then matches item 3. From start 3 nothing is left,
    // so it goes on at item 0, whose longer text is no whole match, and ends at item 1.
    const ExactCase cases[] = {
        {"from the start", static_cast<WPARAM>(-1), "FTP://H/DIR/", 0},
        {"whole text, not a prefix", static_cast<WPARAM>(-1), "ftp://h", CB_ERR},
        {"after the start", 1, "ftp://h/", 3},
        {"wraps around", 3, "ftp://h/", 1},
        {"absent", static_cast<WPARAM>(-1), "ftp://other/", CB_ERR},
        {"empty text", static_cast<WPARAM>(-1), "", CB_ERR},
    };
    for (const ExactCase& c : cases) {
        EXPECT_EQ(send_text(combo, CB_FINDSTRINGEXACT, c.start, c.text), c.expected) << c.name;
    }
}

TEST_F(ComboBoxTest, drop_down_list_shows_its_selected_item_as_its_text) {
    HWND modeList = make_combo(CBS_DROPDOWNLIST | WS_VSCROLL, {"Receive", "Send"}, 1110);
    EXPECT_EQ(window_text(modeList), "") << "the window title is not shown";
    EXPECT_EQ(send(modeList, CB_GETCURSEL), CB_ERR);

    // CB_SETCURSEL answers with the index it selected, here 1.
    EXPECT_EQ(send(modeList, CB_SETCURSEL, 1), 1);
    EXPECT_EQ(send(modeList, CB_GETCURSEL), 1);
    EXPECT_EQ(window_text(modeList), "Send");
    EXPECT_TRUE(record().commands.empty()) << "CB_SETCURSEL does not notify";

    // Sent as a raw message because the result matters: the text belongs to the selected item and
    // can't be set on its own.
    EXPECT_EQ(SendMessage(modeList, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("other")), CB_ERR);
    EXPECT_EQ(window_text(modeList), "Send");
    EXPECT_EQ(send(modeList, CB_LIMITTEXT, 5), CB_ERR);

    // Item 1 is the selected one, so deleting it leaves no selection and therefore no text.
    send(modeList, CB_DELETESTRING, 1);
    EXPECT_EQ(send(modeList, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(window_text(modeList), "");
}

TEST_F(ComboBoxTest, edit_part_is_the_window_text_and_setcursel_fills_it) {
    HWND combo = make_combo(CBS_DROPDOWN | CBS_AUTOHSCROLL, {"ftp://h/a/", "ftp://h/b/"});
    // With an edit part the title given at creation becomes the first text, unlike in the
    // drop-down list above.
    EXPECT_EQ(window_text(combo), "List");
    // Emptied first, so that the text read below can come only from the typing.
    SetWindowText(combo, "");
    combobox_user_type(combo, "ftp://typed/");
    char text[64] = {};
    // Reads through the parent and the control's id, the way a dialog would, instead of through
    // the handle.
    GetDlgItemText(parent, 101, text, sizeof text);
    EXPECT_STREQ(text, "ftp://typed/");

    send(combo, CB_SETCURSEL, 1);
    EXPECT_EQ(window_text(combo), "ftp://h/b/");
    // The deleted item is the one being shown. Its text was copied into the edit part, so it
    // outlives the item until CB_RESETCONTENT clears both.
    send(combo, CB_DELETESTRING, 1);
    EXPECT_EQ(window_text(combo), "ftp://h/b/") << "the edit part keeps its text";
    send(combo, CB_RESETCONTENT);
    EXPECT_EQ(window_text(combo), "");
    EXPECT_EQ(send(combo, CB_GETCOUNT), 0);
}

TEST_F(ComboBoxTest, user_typing_is_cut_at_the_limit_and_notified_when_it_changes) {
    HWND combo = make_combo(CBS_DROPDOWN, {});
    EXPECT_EQ(send(combo, CB_LIMITTEXT, 6), TRUE);
    combobox_user_type(combo, "ftp://host/");
    EXPECT_EQ(window_text(combo), "ftp://");
    combobox_user_type(combo, "ftp://again");
    ASSERT_EQ(record().commands.size(), 1u) << "the second typing left the same text";
    EXPECT_EQ(record().commands[0].code, CBN_EDITCHANGE);
    EXPECT_EQ(record().commands[0].id, 101u);

    SetWindowText(combo, "longer than six");
    EXPECT_EQ(window_text(combo), "longer than six") << "only typing is limited";
}

TEST_F(ComboBoxTest, user_choice_selects_shows_and_notifies_selchange) {
    HWND modeList = make_combo(CBS_DROPDOWNLIST, {"Receive", "Send"}, 1110);
    // Setting the start selection by message adds no notification, so the count below begins with
    // the user's choice.
    send(modeList, CB_SETCURSEL, 0);
    combobox_user_select(modeList, 1);
    ASSERT_EQ(record().commands.size(), 1u);
    // This reference points into a vector that grows with the next notification, so don't use it
    // after the next choice.
    const Notification& command = record().commands[0];
    EXPECT_EQ(command.id, 1110u);
    // The value 1 is CBN_SELCHANGE.
    EXPECT_EQ(command.code, 1);
    EXPECT_EQ(command.control, modeList);
    EXPECT_EQ(command.controlText, "Send") << "the text is up to date when the parent hears of it";
    EXPECT_EQ(send(modeList, CB_GETCURSEL), 1);

    combobox_user_select(modeList, 1);
    EXPECT_EQ(record().commands.size(), 2u) << "choosing the selected item again is still a choice";
    combobox_user_select(modeList, 2);
    combobox_user_type(modeList, "Send");
    EXPECT_EQ(record().commands.size(), 2u) << "no item 2, and no edit part to type in";
}

TEST_F(ComboBoxTest, list_texts_prefix_selection_and_sorting) {
    // Sorting ignores case, which gives "abort" 0, "Receive" 1 and "send" 2. The indices and
    // lengths below rest on this order.
    HWND combo = make_combo(CBS_DROPDOWNLIST | CBS_SORT, {"send", "Receive", "abort"});
    char text[32] = {};
    EXPECT_EQ(send(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 7);
    EXPECT_STREQ(text, "Receive");
    EXPECT_EQ(send(combo, CB_GETLBTEXTLEN, 2), 4);
    EXPECT_EQ(send(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text)), CB_ERR);

    // CB_SELECTSTRING needs only a prefix: "SE" matches "send" at index 2 and selects it.
    EXPECT_EQ(send_text(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), "SE"), 2);
    EXPECT_EQ(window_text(combo), "send");
    EXPECT_EQ(send_text(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), "x"), CB_ERR);
    EXPECT_EQ(send(combo, CB_GETCURSEL), 2) << "a failed look-up keeps the selection";

    // CB_INSERTSTRING puts the text where it is told, even in a sorted list. "zulu" at 0 moves the
    // selected "send" from 2 to 3.
    EXPECT_EQ(send_text(combo, CB_INSERTSTRING, 0, "zulu"), 0);
    EXPECT_EQ(send(combo, CB_GETCURSEL), 3) << "the selection follows its item";
    // The list holds four items, so index 9 is refused and not taken as an append.
    EXPECT_EQ(send_text(combo, CB_INSERTSTRING, 9, "x"), CB_ERR);
}

}  // namespace
