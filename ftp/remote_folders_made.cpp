/*
 * Walks the list from RemoteFoldersToMake, sending one MKD per folder and waiting for its reply: a
 * positive code, even 550, moves on, a negative one ends the walk.
 */
#include "ftp/remote_folders_made.h"

#include "entry/remote_folders.h"
#include "entry/transfer.h"
#include "ftp/ftp_session.h"

StepResult MakeFtpUploadFolders(Transfer& transfer) {
    const std::string& path = transfer.url.path;
    const std::string relative = !path.empty() && path[0] == '/' ? path.substr(1) : path;
    for (const std::string& folder : RemoteFoldersToMake(transfer.localDirectory, relative)) {
        const FtpReply reply = SendFtpCommand(transfer, "MKD " + folder + "\r\n");
        if (reply.code < 0) {
            return UnansweredReply(reply);
        }
    }
    return StepResult::goOn();
}
