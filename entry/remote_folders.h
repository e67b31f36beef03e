// The remote folders an upload may have to make first. A folder sent whole (FilesOfFolder) gives
// each file a target under folders named as the local folders that hold it, which the server may
// not have yet; a file sent alone names a remote folder that is already there.
#pragma once

#include <string>
#include <vector>

// The folders of `remotePath` ('/'-separated, ending in the file's name) whose names are those of
// the last folders of `localDirectory` (DOS form, ending in '\'), each as a prefix of `remotePath`,
// outermost first: "C:\l\x\sub\" and "in/x/sub/u1.bin" give "in/x" and "in/x/sub".
std::vector<std::string> RemoteFoldersToMake(const std::string& localDirectory,
                                             const std::string& remotePath);
