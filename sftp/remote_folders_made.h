// mkdir for the folders a file sent from a folder goes in (RemoteFoldersToMake). A refusal is no
// failure: the folder may be there already, and a folder that could not be made fails the open.
#pragma once

#include <string>

#include "entry/transfer.h"
#include "platform/ssh/ssh.h"

// False when a wait was given up; `path` is the file's absolute remote path.
bool MakeSftpUploadFolders(Transfer& transfer, HSSH session, const std::string& path);
