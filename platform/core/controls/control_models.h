// The state of each standard control. The messages act on these models; a display backend reads
// them (through control_model<Model>) to mirror a control, and reports user input through the
// entry points in controls.h.
#pragma once

#include <vector>

#include "platform/core/controls/item_list.h"
#include "platform/core/window_internal.h"

// Edit fields and combo box edit parts start with the limit of the 16-bit platform; a limit of 0
// asks for the largest one.
constexpr int DEFAULT_TEXT_LIMIT = 30000;
constexpr int LARGEST_TEXT_LIMIT = 65535;

struct ListBoxModel : ControlModel {
    ListBoxModel(DWORD style, int rowHeight)
        : multipleSelection((style & LBS_MULTIPLESEL) != 0),
          ownerDrawn((style & LBS_OWNERDRAWFIXED) != 0),
          hasStrings((style & LBS_HASSTRINGS) != 0 || !ownerDrawn),
          notify((style & LBS_NOTIFY) != 0),
          items((style & LBS_SORT) != 0 && hasStrings),
          itemHeight(rowHeight) {}

    const bool multipleSelection;
    const bool ownerDrawn;
    const bool hasStrings;  // else an item is the value given for it
    const bool notify;
    ItemList items;     // single selection marks at most one item
    int caret = 0;      // the item with the focus rectangle
    int anchor = 0;     // where a Shift range starts: the last item toggled
    int rangeEnd = -1;  // the other end of the last Shift range from the anchor, -1 when none
    int top = 0;        // the first item in view
    int itemHeight;
    int horizontalExtent = 0;
    int left = 0;               // the first pixel column in view, when the extent is wider than the list
    std::vector<int> tabStops;  // dialog units, as given
    bool focused = false;
};

struct ComboBoxModel : ControlModel {
    explicit ComboBoxModel(DWORD style)
        : hasEdit((style & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST), items((style & CBS_SORT) != 0) {}

    // The edit part's text is the window text. Without an edit part the window text is kept equal
    // to the selected item, so GetWindowText reads what the control shows.
    const bool hasEdit;
    ItemList items;  // the selected item carries the mark
    int textLimit = DEFAULT_TEXT_LIMIT;
};

struct EditModel : ControlModel {
    int textLimit = DEFAULT_TEXT_LIMIT;  // applies to typing only, as on the original platform
    int selectionStart = 0;
    int selectionEnd = 0;
};

struct ButtonModel : ControlModel {
    int check = BST_UNCHECKED;
    bool pushed = false;  // held down by the user or by BM_SETSTATE
    bool focused = false;
};
