/*
 * Makes the folders one by one in the list's order; only SSH_ABANDONED ends the loop early, other
 * results are ignored.
 */
#include "sftp/remote_folders_made.h"

#include "entry/remote_folders.h"
#include "sftp/ssh_wait.h"

bool MakeSftpUploadFolders(Transfer& transfer, HSSH session, const std::string& path) {
    for (const std::string& folder : RemoteFoldersToMake(transfer.localDirectory, path)) {
        if (DriveSsh(transfer, [&] { return SFTPMakeFolder(session, folder.c_str()); }) == SSH_ABANDONED) {
            return false;
        }
    }
    return true;
}
