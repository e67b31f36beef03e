// A local folder given in send mode: one send entry for each of its files.
#pragma once

#include <string>

// Adds an entry for each file of the folder `nativeFolder` (FilesOfFolder, to FolderDepth levels),
// its target the confirmed target URL, then the folder's name and the file's folders below it:
// "ftp://h/in/" and the folder "x" send "x/sub/u1.bin" to "ftp://h/in/x/sub/u1.bin".
// `entriesBefore` entries were added from the same drop or paste: the password typed for the
// first serves the others. The number added, or -1 when one could not be added, which stops it.
int AddFolderEntries(const std::string& nativeFolder, int entriesBefore);

// How many entries AddFolderEntries would make of the folder.
int FolderEntryCount(const std::string& nativeFolder);
