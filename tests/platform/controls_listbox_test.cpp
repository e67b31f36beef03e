// List boxes: items in order, both selection kinds, owner drawing, and the user's clicks.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/controls_parent.h"

namespace {

// LBS_HASSTRINGS makes the list keep the item texts although the parent draws them, so LB_GETTEXT
// still answers with text. LBS_NOTIFY is what lets clicks reach the parent as commands.
constexpr DWORD QUEUE_LIST_STYLE =
    WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_MULTIPLESEL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;

// Each test drives a list box by messages or by simulated clicks and keys, then compares its
// answers with what the parent recorded. Changes made by message draw but do not notify; the
// user's do both.
class ListBoxTest : public ControlsTest {
  protected:
    // Items go in through LB_ADDSTRING, so with LBS_SORT they end up in sorted order rather than
    // in the order given.
    HWND make_list(DWORD style, std::vector<const char*> items = {}, int id = 14) {
        HWND list = make("LISTBOX", "List", style, id);
        for (const char* item : items) {
            send_text(list, LB_ADDSTRING, 0, item);
        }
        return list;
    }
    static std::vector<std::string> texts(HWND list) {
        std::vector<std::string> result;
        for (int i = 0; i < send(list, LB_GETCOUNT); ++i) {
            // LB_GETTEXT is not told the buffer's size, so test items must stay below 64
            // characters to leave room for the terminator.
            char text[64] = {};
            send(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            result.push_back(text);
        }
        return result;
    }
    static std::vector<int> selected(HWND list) {
        // At most 16 marks are read, enough for the small lists used here. A single-selection list
        // answers LB_ERR, which is negative and becomes an empty result.
        int indices[16] = {};
        const LRESULT n = send(list, LB_GETSELITEMS, 16, reinterpret_cast<LPARAM>(indices));
        return std::vector<int>(indices, indices + (n > 0 ? n : 0));
    }
    std::vector<UINT> drawn_items() {
        std::vector<UINT> items;
        for (const DRAWITEMSTRUCT& draw : record().draws) {
            items.push_back(draw.itemID);
        }
        return items;
    }
};

// LB_SETSEL takes the new state in wParam and the index in lParam, and answers 0 on success. With
// four items, index 4 is already out of range, while -1 stands for all of them.
TEST_F(ListBoxTest, multiple_selection_marks_items_and_counts_them) {
    HWND list = make_list(LBS_MULTIPLESEL, {"a", "b", "c", "d"});
    EXPECT_EQ(send(list, LB_SETSEL, TRUE, 1), 0);
    EXPECT_EQ(send(list, LB_SETSEL, TRUE, 3), 0);
    EXPECT_EQ(send(list, LB_GETSELCOUNT), 2);
    EXPECT_EQ(selected(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(send(list, LB_GETSEL, 1), 1);
    EXPECT_EQ(send(list, LB_GETSEL, 2), 0);
    EXPECT_EQ(send(list, LB_GETSEL, 4), LB_ERR);
    EXPECT_EQ(send(list, LB_SETSEL, TRUE, 9), LB_ERR);

    send(list, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(send(list, LB_GETSELCOUNT), 4);
    send(list, LB_SETSEL, FALSE, -1);
    EXPECT_EQ(send(list, LB_GETSELCOUNT), 0);
    EXPECT_TRUE(record().commands.empty()) << "changes by message are not notified";
}

// Messages meant for multiple selection answer LB_ERR on this kind of list, even with a valid
// index, and change nothing.
TEST_F(ListBoxTest, single_selection_answers_like_the_original_platform) {
    HWND list = make_list(0, {"a", "b", "c"});
    EXPECT_EQ(send(list, LB_GETSELCOUNT), LB_ERR);
    EXPECT_EQ(send(list, LB_SETSEL, TRUE, 1), LB_ERR);
    EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR);

    EXPECT_EQ(send(list, LB_SETCURSEL, 2), 2);
    EXPECT_EQ(send(list, LB_GETCURSEL), 2);
    EXPECT_EQ(send(list, LB_SETCURSEL, 0), 0);
    EXPECT_EQ(send(list, LB_GETSEL, 2), 0) << "one selection only";
    // LB_ERR is the answer even though the call does its work, so a caller cannot tell clearing
    // from failure by the result.
    EXPECT_EQ(send(list, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
    EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR) << "-1 clears the selection";
}

// On a multiple-selection list LB_GETCURSEL answers the focus item, which need not be marked: here
// it gives 2 while only item 0 is selected. Read the marks with LB_GETSELITEMS instead.
TEST_F(ListBoxTest, setcursel_on_multiple_selection_moves_only_the_focus_item) {
    HWND list = make_list(LBS_MULTIPLESEL, {"a", "b", "c"});
    send(list, LB_SETSEL, TRUE, 0);
    EXPECT_EQ(send(list, LB_SETCURSEL, 2), 2);
    EXPECT_EQ(send(list, LB_GETCARETINDEX), 2);
    EXPECT_EQ(send(list, LB_GETCURSEL), 2);
    EXPECT_EQ(selected(list), (std::vector<int>{0}));
    EXPECT_EQ(send(list, LB_SETCURSEL, 3), LB_ERR);
}

TEST_F(ListBoxTest, insert_and_delete_keep_order_and_marks_follow_their_items) {
    HWND list = make_list(LBS_MULTIPLESEL, {"a", "c"});
    EXPECT_EQ(send_text(list, LB_INSERTSTRING, 1, "b"), 1);
    // An index of -1 appends, which puts "d" at 3. An index beyond the end is refused, not moved
    // to the end.
    EXPECT_EQ(send_text(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), "d"), 3);
    EXPECT_EQ(send_text(list, LB_INSERTSTRING, 9, "x"), LB_ERR);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"a", "b", "c", "d"}));

    // The mark belongs to "c", not to the position: inserting at 0 moves it from 2 to 3, and
    // deleting "a" at 1 brings it back to 2.
    send(list, LB_SETSEL, TRUE, 2);  // "c"
    send_text(list, LB_INSERTSTRING, 0, "first");
    EXPECT_EQ(selected(list), (std::vector<int>{3}));
    // The answer is the number of items left, 4, so index 4 is out of range for the next call.
    EXPECT_EQ(send(list, LB_DELETESTRING, 1), 4);
    EXPECT_EQ(send(list, LB_DELETESTRING, 4), LB_ERR);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"first", "b", "c", "d"}));
    EXPECT_EQ(selected(list), (std::vector<int>{2}));

    send(list, LB_RESETCONTENT);
    EXPECT_EQ(send(list, LB_GETCOUNT), 0);
}

// Deleting "a" moves the selected "c" from 2 to 1. Deleting "c" itself selects no neighbour, and
// the focus item falls back to 0, the one item left.
TEST_F(ListBoxTest, deleting_the_selected_item_of_a_single_selection_list_leaves_none) {
    HWND list = make_list(0, {"a", "b", "c"});
    send(list, LB_SETCURSEL, 2);
    send(list, LB_DELETESTRING, 0);
    EXPECT_EQ(send(list, LB_GETCURSEL), 1) << "the selection follows its item";
    send(list, LB_DELETESTRING, 1);
    EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(send(list, LB_GETCARETINDEX), 0);
}

TEST_F(ListBoxTest, gettext_fills_the_buffer_and_returns_the_length) {
    HWND list = make_list(0, {"Awaiting_command"});
    char buffer[32];
    // The filler shows how far the list writes: 16 characters and a terminator at index 16, so
    // index 17 must still hold its x.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_EQ(send(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 16);
    EXPECT_STREQ(buffer, "Awaiting_command");
    EXPECT_EQ(buffer[17], 'x') << "nothing written past the terminator";
    EXPECT_EQ(send(list, LB_GETTEXTLEN, 0), 16);
    EXPECT_EQ(send(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    // A null pointer is refused with LB_ERR, both as the buffer to fill and as the text to add.
    EXPECT_EQ(send(list, LB_GETTEXT, 0, 0), LB_ERR);
    EXPECT_EQ(send(list, LB_GETTEXTLEN, static_cast<WPARAM>(-1)), LB_ERR);
    EXPECT_EQ(send(list, LB_ADDSTRING, 0, 0), LB_ERR);
}

// Upper and lower case compare as equal, so "BRAVO" goes in behind "Bravo" at index 2.
// LB_INSERTSTRING ignores the sort order and puts "zulu" first, after which the list is no longer
// sorted.
TEST_F(ListBoxTest, sorted_list_adds_in_case_blind_order_but_inserts_where_told) {
    HWND list = make_list(LBS_SORT, {"delta", "Bravo", "alpha", "Charlie"});
    EXPECT_EQ(texts(list), (std::vector<std::string>{"alpha", "Bravo", "Charlie", "delta"}));
    EXPECT_EQ(send_text(list, LB_ADDSTRING, 0, "BRAVO"), 2) << "after the equal text";
    send_text(list, LB_INSERTSTRING, 0, "zulu");
    EXPECT_EQ(texts(list).front(), "zulu");
}

// wParam names the item before the first one examined, so -1 starts at the top. Starting from 0
// skips the match at 0 and finds 2; starting from 2 goes on past the end and finds 0.
TEST_F(ListBoxTest, findstring_matches_a_prefix_ignoring_case_after_the_start) {
    HWND list = make_list(0, {"ftp://a", "HTTP://b", "ftp://c"});
    EXPECT_EQ(send_text(list, LB_FINDSTRING, static_cast<WPARAM>(-1), "FTP"), 0);
    EXPECT_EQ(send_text(list, LB_FINDSTRING, 0, "ftp"), 2);
    EXPECT_EQ(send_text(list, LB_FINDSTRING, 2, "ftp"), 0) << "wraps around";
    EXPECT_EQ(send_text(list, LB_FINDSTRING, static_cast<WPARAM>(-1), "http://b"), 1);
    EXPECT_EQ(send_text(list, LB_FINDSTRING, static_cast<WPARAM>(-1), "gopher"), LB_ERR);
}

TEST_F(ListBoxTest, top_index_stays_within_the_items_and_follows_deletions) {
    HWND list = make_list(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);  // 13-pixel rows, 7 whole rows in 100
    for (int i = 0; i < 10; ++i) {
        send_text(list, LB_ADDSTRING, 0, "line");
    }
    // The last page must stay full: with 10 items and 7 whole rows the highest top index is 10 - 7
    // = 3, so a request for 9 ends at 3.
    EXPECT_EQ(send(list, LB_SETTOPINDEX, 9), 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 3);
    EXPECT_EQ(send(list, LB_SETTOPINDEX, 10), LB_ERR);
    send(list, LB_DELETESTRING, 0);
    send(list, LB_DELETESTRING, 0);
    // Eight items are left after the two deletions, so the highest top index drops to 8 - 7 = 1.
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 1);
    send(list, LB_SETCARETINDEX, 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 0) << "the focus item is scrolled into view";
}

// The extent is how wide the items count for horizontal scrolling. An item's rectangle reaches
// that far, 640 here, even where the list itself is narrower.
TEST_F(ListBoxTest, horizontal_extent_is_kept_and_widens_the_item_rectangle) {
    HWND list = make_list(QUEUE_LIST_STYLE, {"a"});
    EXPECT_EQ(send(list, LB_GETHORIZONTALEXTENT), 0);
    send(list, LB_SETHORIZONTALEXTENT, 640);
    EXPECT_EQ(send(list, LB_GETHORIZONTALEXTENT), 640);
    RECT item{};
    EXPECT_EQ(send(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)), TRUE);
    EXPECT_EQ(item.right, 640);
    EXPECT_EQ(send(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)), LB_ERR);
}

TEST_F(ListBoxTest, owner_drawn_list_measures_its_items_when_created) {
    // The answer has to be set before the list exists, because the parent is asked for the height
    // while the list is being created.
    record().itemHeightAnswer = 17;
    HWND list = make_list(QUEUE_LIST_STYLE);
    ASSERT_EQ(record().measures.size(), 1u);
    EXPECT_EQ(record().measures[0].CtlType, ODT_LISTBOX);
    EXPECT_EQ(record().measures[0].CtlID, 14u);
    // One height serves all rows of a fixed-height list, so it is asked for once, while there are
    // no items yet. Row 1 then spans 17 to 34.
    EXPECT_EQ(record().measures[0].itemID, 0u);
    EXPECT_EQ(send(list, LB_GETITEMHEIGHT), 17);

    send_text(list, LB_ADDSTRING, 0, "a");
    send_text(list, LB_ADDSTRING, 0, "b");
    RECT item{};
    send(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.top, 17);
    EXPECT_EQ(item.bottom, 34);

    make_list(0, {}, 15);
    EXPECT_EQ(record().measures.size(), 1u) << "plain lists are not measured";
}

TEST_F(ListBoxTest, selection_change_redraws_the_item_at_once) {
    HWND list = make_list(QUEUE_LIST_STYLE, {"a", "b", "c"});
    // Draws caused by filling the list are dropped, so the next one can only come from the
    // selection change. No UpdateWindow is needed for it.
    record().draws.clear();
    send(list, LB_SETSEL, TRUE, 1);
    ASSERT_EQ(record().draws.size(), 1u);
    const DRAWITEMSTRUCT& draw = record().draws[0];
    EXPECT_EQ(draw.CtlType, ODT_LISTBOX);
    EXPECT_EQ(draw.CtlID, 14u);
    EXPECT_EQ(draw.itemID, 1u);
    EXPECT_EQ(draw.itemAction, ODA_SELECT);
    EXPECT_EQ(draw.itemState & ODS_SELECTED, ODS_SELECTED);
    EXPECT_EQ(draw.hwndItem, list);
    EXPECT_NE(draw.hDC, nullptr);
    // Row 1 of 13-pixel rows spans 13 to 26, counted from the top of the list.
    EXPECT_EQ(draw.rcItem.top, 13);
    EXPECT_EQ(draw.rcItem.bottom, 26);

    send(list, LB_SETSEL, TRUE, 1);
    EXPECT_EQ(record().draws.size(), 1u) << "no change, no drawing";
    // Clearing all marks redraws only items whose state changes. Item 1 was the only one marked,
    // so the total goes from 1 to 2, not to 4.
    send(list, LB_SETSEL, FALSE, -1);
    ASSERT_EQ(record().draws.size(), 2u);
    EXPECT_EQ(record().draws[1].itemState & ODS_SELECTED, 0u);
}

// The item that loses the selection is drawn before the one that gains it, so the parent does not
// see two items selected at once.
TEST_F(ListBoxTest, single_selection_change_redraws_old_and_new_item) {
    HWND list = make_list(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, {"a", "b", "c"});
    send(list, LB_SETCURSEL, 0);
    record().draws.clear();
    send(list, LB_SETCURSEL, 2);
    EXPECT_EQ(drawn_items(), (std::vector<UINT>{0, 2}));
    EXPECT_EQ(record().draws[1].itemState & ODS_SELECTED, ODS_SELECTED);
}

// About seven of the twenty rows fit, so row 15 is far below the view. Marking it changes its
// state, but the parent is not asked to draw.
TEST_F(ListBoxTest, items_out_of_view_are_not_drawn_until_scrolled_in) {
    HWND list = make_list(QUEUE_LIST_STYLE);
    for (int i = 0; i < 20; ++i) {
        send_text(list, LB_ADDSTRING, 0, "line");
    }
    record().draws.clear();
    send(list, LB_SETSEL, TRUE, 15);
    EXPECT_TRUE(record().draws.empty());
}

TEST_F(ListBoxTest, paint_draws_each_visible_item_from_the_top_index) {
    HWND list = make_list(QUEUE_LIST_STYLE);
    for (int i = 0; i < 10; ++i) {
        send_text(list, LB_ADDSTRING, 0, "line");
    }
    // Two is allowed as the top index, since ten items and seven whole rows permit up to 3. Eight
    // rows then begin inside the 100 pixels: the last, item 9, starts at 91 and is cut off at 100.
    send(list, LB_SETTOPINDEX, 2);
    send(list, LB_SETSEL, TRUE, 3);
    record().draws.clear();
    UpdateWindow(list);
    EXPECT_EQ(drawn_items(), (std::vector<UINT>{2, 3, 4, 5, 6, 7, 8, 9})) << "the last one partly visible";
    for (const DRAWITEMSTRUCT& draw : record().draws) {
        EXPECT_EQ(draw.itemAction, ODA_DRAWENTIRE);
        // Rectangles count from the top item, not from item 0: item 4 lies at (4 - 2) * 13 = 26.
        EXPECT_EQ(draw.rcItem.top, static_cast<int>(draw.itemID - 2) * 13);
        EXPECT_EQ((draw.itemState & ODS_SELECTED) != 0, draw.itemID == 3);
    }
}

// With no item to carry the focus, the parent still gets one request, with item number -1 and a
// rectangle one row high. Owner drawing code must therefore check for -1 before it asks for the
// item's text.
TEST_F(ListBoxTest, empty_list_with_focus_paints_only_its_focus_rectangle) {
    HWND list = make_list(QUEUE_LIST_STYLE);
    SetFocus(list);
    record().draws.clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    ASSERT_EQ(record().draws.size(), 1u);
    EXPECT_EQ(record().draws[0].itemID, static_cast<UINT>(-1));
    EXPECT_EQ(record().draws[0].itemAction, ODA_FOCUS);
    EXPECT_EQ(record().draws[0].itemState & ODS_FOCUS, ODS_FOCUS);
    EXPECT_EQ(record().draws[0].rcItem.bottom, 13);
}

// The old focus item is drawn first without ODS_FOCUS and the new one then with it, so there is no
// moment with two focus rectangles.
TEST_F(ListBoxTest, focus_rectangle_moves_by_toggling_off_then_on) {
    HWND list = make_list(QUEUE_LIST_STYLE, {"a", "b", "c"});
    SetFocus(list);
    record().draws.clear();
    send(list, LB_SETCARETINDEX, 2);
    ASSERT_EQ(record().draws.size(), 2u);
    EXPECT_EQ(record().draws[0].itemID, 0u);
    EXPECT_EQ(record().draws[0].itemAction, ODA_FOCUS);
    EXPECT_EQ(record().draws[0].itemState & ODS_FOCUS, 0u);
    EXPECT_EQ(record().draws[1].itemID, 2u);
    EXPECT_EQ(record().draws[1].itemState & ODS_FOCUS, ODS_FOCUS);

    // The focus item still moves while another window, or none, has the focus; only the drawing is
    // left out.
    SetFocus(nullptr);
    record().draws.clear();
    send(list, LB_SETCARETINDEX, 1);
    EXPECT_TRUE(record().draws.empty()) << "without the focus nothing shows it";
}

// Item 1 is clicked twice and so loses its mark again, leaving only 2, yet it is the focus item as
// the last one clicked. Removing a mark notifies just as setting one does, hence three commands.
TEST_F(ListBoxTest, user_clicks_toggle_marks_and_notify_with_the_code_in_the_high_word) {
    HWND list = make_list(QUEUE_LIST_STYLE, {"a", "b", "c"});
    listbox_user_click(list, 1, false);
    listbox_user_click(list, 2, false);
    listbox_user_click(list, 1, false);
    EXPECT_EQ(selected(list), (std::vector<int>{2}));
    EXPECT_EQ(send(list, LB_GETCARETINDEX), 1);
    EXPECT_EQ(GetFocus(), list);
    ASSERT_EQ(record().commands.size(), 3u);
    for (const Notification& command : record().commands) {
        EXPECT_EQ(command.id, 14u);
        EXPECT_EQ(command.code, LBN_SELCHANGE);
        EXPECT_EQ(command.control, list);
    }
}

TEST_F(ListBoxTest, user_click_redraws_the_clicked_item_selected_with_focus) {
    HWND list = make_list(QUEUE_LIST_STYLE, {"a", "b"});
    record().draws.clear();
    listbox_user_click(list, 1, false);
    ASSERT_FALSE(record().draws.empty());
    // A click can draw more than once, as it also moves the focus. Only the last draw is checked,
    // because it leaves the final look: selected and focused.
    const DRAWITEMSTRUCT& last = record().draws.back();
    EXPECT_EQ(last.itemID, 1u);
    EXPECT_EQ(last.itemAction, ODA_SELECT);
    EXPECT_EQ(last.itemState & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
}

// The first double click changes the selection, so LBN_SELCHANGE comes before LBN_DBLCLK and a
// handler of the latter finds the new selection in place. The second one hits the item already
// selected and adds only LBN_DBLCLK, three commands in all.
TEST_F(ListBoxTest, double_click_selects_then_reports_the_double_click) {
    HWND log = make_list(LBS_NOTIFY, {"one", "two"}, 101);
    listbox_user_click(log, 1, true);
    EXPECT_EQ(send(log, LB_GETCURSEL), 1);
    ASSERT_EQ(record().commands.size(), 2u);
    EXPECT_EQ(record().commands[0].code, LBN_SELCHANGE);
    EXPECT_EQ(record().commands[1].code, LBN_DBLCLK);
    EXPECT_EQ(record().commands[1].id, 101u);

    listbox_user_click(log, 1, true);
    ASSERT_EQ(record().commands.size(), 3u) << "the selection did not change again";
    EXPECT_EQ(record().commands[2].code, LBN_DBLCLK);
}

// Without LBS_NOTIFY the click still selects the item; only the message to the parent is missing.
// In the other list, index 1 lies past its single item and -1 before it, so neither selects
// anything, nor does the click made while it is disabled.
TEST_F(ListBoxTest, clicks_without_notify_style_outside_the_items_or_when_disabled_tell_nothing) {
    HWND quiet = make_list(0, {"a"});
    listbox_user_click(quiet, 0, true);
    EXPECT_EQ(send(quiet, LB_GETCURSEL), 0);
    HWND noisy = make_list(LBS_NOTIFY, {"a"}, 15);
    listbox_user_click(noisy, 1, false);
    listbox_user_click(noisy, -1, false);
    EnableWindow(noisy, FALSE);
    listbox_user_click(noisy, 0, false);
    EXPECT_EQ(send(noisy, LB_GETCURSEL), LB_ERR);
    EXPECT_TRUE(record().commands.empty());
}

// The user's hands on the work list: one step is a key or a click, Shift held or not.
struct UserStep {
    enum Kind { KEY, CLICK } kind;
    int value;  // the key, or the clicked index
    bool shift = false;
};

// The marks expected after the last step are listed in rising order, as LB_GETSELITEMS gives them.
// The focus item is checked apart from them, since it can sit on an unmarked item.
struct SelectionCase {
    const char* name;
    std::vector<UserStep> steps;
    std::vector<int> selected;
    int caret;
};

// A range runs from the last toggled item, the anchor, to the focus item, and each further Shift
// step replaces it. After a click on 1, Shift+End marks 1 to 5 and two Shift+Up shrink that to 1
// to 3. Marks set before the anchor stay: clicks on 5 and 0, then Shift clicks on 3 and 1, leave
// 0, 1 and 5.
TEST_F(ListBoxTest, clicks_and_space_toggle_arrows_move_the_focus_and_shift_adds_a_range) {
    const SelectionCase cases[] = {
        {"arrows_select_nothing",
         {{UserStep::KEY, VK_DOWN}, {UserStep::KEY, VK_DOWN}, {UserStep::KEY, VK_END}},
         {},
         5},
        {"arrows_keep_the_clicked_marks",
         {{UserStep::CLICK, 0}, {UserStep::CLICK, 2}, {UserStep::KEY, VK_DOWN}, {UserStep::KEY, VK_HOME}},
         {0, 2},
         0},
        {"space_toggles_the_focus_item",
         {{UserStep::KEY, VK_DOWN},
          {UserStep::KEY, VK_SPACE},
          {UserStep::KEY, VK_NEXT},
          {UserStep::KEY, VK_SPACE},
          {UserStep::KEY, VK_SPACE}},
         {1},
         5},
        {"a_second_click_takes_the_mark_away", {{UserStep::CLICK, 3}, {UserStep::CLICK, 3}}, {}, 3},
        {"shift_arrows_range_from_the_last_toggled",
         {{UserStep::CLICK, 1}, {UserStep::KEY, VK_DOWN, true}, {UserStep::KEY, VK_DOWN, true}},
         {1, 2, 3},
         3},
        {"shift_back_shrinks_the_range",
         {{UserStep::CLICK, 1},
          {UserStep::KEY, VK_END, true},
          {UserStep::KEY, VK_UP, true},
          {UserStep::KEY, VK_UP, true}},
         {1, 2, 3},
         3},
        {"a_range_keeps_marks_toggled_before_it",
         {{UserStep::CLICK, 5}, {UserStep::CLICK, 0}, {UserStep::CLICK, 3, true}, {UserStep::CLICK, 1, true}},
         {0, 1, 5},
         1},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All six items fit in view, so Page Down goes straight to the last one, 5. That is where
        // the two presses of Space in the third case set a mark and take it away again.
        HWND list = make_list(QUEUE_LIST_STYLE, {"a", "b", "c", "d", "e", "f"});
        for (const UserStep& step : c.steps) {
            if (step.kind == UserStep::KEY) {
                listbox_user_key(list, static_cast<UINT>(step.value), step.shift, false);
            } else if (step.shift) {
                listbox_user_modified_click(list, step.value, true, false);
            } else {
                listbox_user_click(list, step.value, false);
            }
        }
        EXPECT_EQ(selected(list), c.selected);
        EXPECT_EQ(send(list, LB_GETCARETINDEX), c.caret);
        // The next case needs a list with no marks, no anchor and the focus on item 0, so each
        // gets a new one under the same id.
        DestroyWindow(list);
    }
}

// The focus starts on item 0 although nothing is selected, so the first arrow selects 1, not 0,
// and the second selects 2.
TEST_F(ListBoxTest, a_single_selection_list_selects_what_the_arrows_reach) {
    HWND log = make_list(LBS_NOTIFY, {"one", "two", "three"}, 101);
    listbox_user_key(log, VK_DOWN, false, false);
    listbox_user_key(log, VK_DOWN, false, false);
    EXPECT_EQ(send(log, LB_GETCURSEL), 2);
}

// 100 pixels hold 7 rows of 13; a horizontal bar of 16 leaves 6, and a vertical bar of 16 takes
// its width from what the extent scrolls through.
TEST_F(ListBoxTest, the_rows_in_view_leave_out_the_scroll_bars) {
    HWND list = make_list(QUEUE_LIST_STYLE);
    for (int i = 0; i < 10; ++i) {
        send_text(list, LB_ADDSTRING, 0, "line");
    }
    send(list, LB_SETTOPINDEX, 9);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 3) << "no horizontal bar yet";
    // An extent of 500 is wider than the list and brings up the horizontal bar. That leaves 100 -
    // 16 = 84 pixels or 6 whole rows, so the highest top index rises from 3 to 10 - 6 = 4.
    send(list, LB_SETHORIZONTALEXTENT, 500);
    send(list, LB_SETTOPINDEX, 9);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 4);
    // Home puts the focus on 0. Page Down then moves it to the last whole row of the page, 5 with
    // six rows; without the bar it would be 6.
    listbox_user_key(list, VK_HOME, false, false);
    listbox_user_key(list, VK_NEXT, false, false);
    EXPECT_EQ(send(list, LB_GETCARETINDEX), 5) << "a page is the whole rows above the bar";

    // The request of 1000 is cut to what there is to scroll: 500 less the 200 - 16 = 184 pixels
    // beside the vertical bar, or 316.
    listbox_user_scroll_left(list, 1000);
    RECT item{};
    send(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.left, -(500 - (200 - 16)));
    send(list, LB_RESETCONTENT);
    send_text(list, LB_ADDSTRING, 0, "line");
    send(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.left, 0) << "a new content starts at the left edge";
}

}  // namespace
