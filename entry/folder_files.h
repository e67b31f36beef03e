// The files of a local folder that is sent as a whole: each becomes an entry of its own, under a
// remote folder of the same name.
#pragma once

#include <string>
#include <vector>

struct FolderFile {
    std::string directory;             // DOS form, ending in '\': where the file is
    std::vector<std::string> folders;  // the remote folders it goes in, the sent folder's name first
    std::string name;
};

// The plain files of the folder `nativeFolder` and of its folders down to `depth` levels below it,
// sorted by name level by level. Symbolic links are taken only where they lead to a file inside
// the folder; a linked folder is never entered, so no walk leaves the folder or runs in a circle.
// FIFOs, devices and the like are left out.
std::vector<FolderFile> FilesOfFolder(const std::string& nativeFolder, int depth);
