// Undo for Delete: the entries the last Delete removed, with their places, until they are put back.
#pragma once

#include <string>

// Delete forgets the previous Delete's entries, then tells each entry it removed, lowest first:
// its index when it went, its queue file record and its list line.
void ForgetDeletedEntries();
void RememberDeletedEntry(int index, const std::string& record, const std::string& line, int mode);

// Puts the remembered entries back at their places, in list and queue file, selected as they were;
// beeps when there is nothing to put back, while a run is open, or in the other mode.
void UndoDelete();
