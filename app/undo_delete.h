// Undo for Delete: the entries the last Delete removed, with their places, until they are put back.
#pragma once

#include <string>

// Delete forgets the previous Delete's entries, then tells each entry it removed, lowest first:
// its index when it went, its queue file record, its list line and whether it was selected.
void ForgetDeletedEntries();
void RememberDeletedEntry(int index, const std::string& record, const std::string& line, bool selected,
                          int mode);

// Puts the remembered entries back at their places, in list and queue file, marked as they were;
// beeps when there is nothing to put back, while a run is open, or in the other mode.
void UndoDelete();
