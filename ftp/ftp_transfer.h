// The FTP transfer commands of one file: TYPE, the data connection, REST, RETR or STOR, and the
// hand-over to the data pumps. A download ends with its data; an upload counts only once its data
// connection is closed and the server's final reply accepts it. No QUIT is sent.
#pragma once

#include "entry/transfer.h"

#include <string>

enum class FtpDirection { download, upload };

// The path the server is asked for: the URL's, without its leading '/'.
std::string FtpRemoteName(const Transfer& transfer);

// "TYPE A N" when transferType is ASCII, else "TYPE I"; the reply is not examined. 0, -1 or -16.
int SendTypeCommand(Transfer& transfer);

// StartFtpTransfer and StartFtpDownload: SIZE says that the local file is the whole remote file
// already; nothing was fetched, and no data connection made.
constexpr int FTP_FILE_COMPLETE = 1;

// `command` is the whole RETR or STOR line; `acceptance` gets the text of the reply that accepted
// it. 0 once the data connection is ready (an upload's pump is armed), FTP_FILE_COMPLETE, -1, or
// -16 when the connection was lost. Every failure after TYPE first sends "TYPE A N". A download
// in binary type asks SIZE first (serverSize) and resumes with REST under "Auto Resume"; an upload
// cut off before resumes with REST and STOR, or APPE (ftp/upload_resume.h).
int StartFtpTransfer(Transfer& transfer, const std::string& command, FtpDirection direction,
                     std::string& acceptance);

// The FTP branches of StartDownload and StartUpload: 0, or -1 with the entry's cause noted. A
// download is ready for its local file when this returns 0; FTP_FILE_COMPLETE has noted "File
// Exists".
int StartFtpDownload(Transfer& transfer, std::string& acceptance);
int StartFtpUpload(Transfer& transfer);
// The local file of an accepted download could not be prepared: the server is told to go back to its
// default type, and -1.
int AbandonFtpDownload(Transfer& transfer);
