// What the work list does with chosen entries: Delete (of the selection or of one entry), the
// right button's menu of one entry, and a double click's run of one entry.
#pragma once

#include <vector>

// Removes the entries at `indices` (ascending) from list and queue file, keeping the others'
// order and marks; Undo can put them back. Beeps while a run is open.
void DeleteEntries(const std::vector<int>& indices);

// Opens the menu of entry `index` at a point of the screen; its choices act on MenuEntry().
void ShowEntryMenu(int index, int screenX, int screenY);
int MenuEntry();

// The entry becomes the only selected one and a run of the current mode starts.
void RunEntryAlone(int index);
// The URL as the list shows it, the password masked.
void CopyEntryUrl(int index);
// The desktop's file manager opens the entry's local folder.
void OpenEntryFolder(int index);
