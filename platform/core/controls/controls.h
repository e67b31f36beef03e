// The standard controls: window classes "LISTBOX", "COMBOBOX", "EDIT", "BUTTON", "STATIC" and
// "SCROLLBAR"; the state of the first four lives in models (control_models.h). A display backend
// and the headless scripted user report what the user does through the entry points below; each
// one acts as the user's gesture does on the original platform, notifications to the parent
// included. A disabled control ignores them.
#pragma once

#include <string>

#include "platform/types.h"

// Registers the five classes; the core calls it once.
void register_standard_controls();

// A click on item `index` (outside the items nothing happens): it toggles the item in a multiple
// selection list and selects it in a single selection list, moves the focus rectangle there and
// sends LBN_SELCHANGE when the selection changed. With `doubleClick` this is a whole double click:
// the first click's selection, then LBN_DBLCLK. Notifications need LBS_NOTIFY.
void listbox_user_click(HWND listBox, int index, bool doubleClick);
// A click with Shift marks every item from the last plain or Ctrl click to `index` and no other;
// with Ctrl it toggles the item as a plain click does. A single selection list takes both as a
// plain click.
void listbox_user_modified_click(HWND listBox, int index, bool shift, bool ctrl);
// A key pressed on a list box: Up, Down, Home, End, Page Up and Page Down move the focus item and
// select it alone; with Shift they select the range from the anchor, with Ctrl (multiple
// selection) they move the focus item only; Space toggles the focus item. LBN_SELCHANGE when the
// marks changed. Returns false for a key a list does not take.
bool listbox_user_key(HWND listBox, UINT key, bool shift, bool ctrl);
// The right button on item `index` at a point of the screen: the focus item moves there, the marks
// stay, and the parent gets WM_CONTEXTMENU to offer what can be done with it.
void listbox_user_context_click(HWND listBox, int index, int screenX, int screenY);
// The horizontal scroll bar or wheel brings pixel column `left` of the rows to the list's left edge,
// kept within the horizontal extent; the rows are drawn again.
void listbox_user_scroll_left(HWND listBox, int left);

// A choice from the drop-down list: selects the item (and shows it in the edit part) and sends
// CBN_SELCHANGE, also when it was already selected.
void combobox_user_select(HWND comboBox, int index);
// The user's typing leaves `text` in the edit part (cut at the limit); CBN_EDITCHANGE when it
// changed. A drop-down list without an edit part takes no typing.
void combobox_user_type(HWND comboBox, const char* text);

// As combobox_user_type for an edit field, with EN_CHANGE.
void edit_user_type(HWND edit, const char* text);
// The user moved the caret or the selection (offsets into the text, kept within it); EM_GETSEL
// reads it.
void edit_user_select(HWND edit, int start, int end);
// What the field shows: its text, or one '*' per character in a password field.
std::string edit_display_text(HWND edit);

// A mouse button going down or up on a button. An owner-drawn button is redrawn (ODA_SELECT) on
// each change; the release of a held button is the click: auto check boxes toggle, an auto radio
// button checks itself and clears the other auto radio buttons of its group, and BN_CLICKED goes to
// the parent. Group boxes take no clicks.
void button_user_press(HWND button, bool down);
void button_user_click(HWND button);  // press and release

// A click on an arrow of a vertical scroll bar: WM_VSCROLL to the parent with SB_LINEUP or
// SB_LINEDOWN in wParam, and in lParam the bar's handle in the high word as on a 16-bit system
// (the whole handle in the upper half, as for WM_COMMAND) over a position of 0.
void scrollbar_user_click(HWND scrollBar, WORD code);
