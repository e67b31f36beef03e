// The FTP transfer commands of one file: TYPE, the data connection, REST, RETR or STOR, and the
// hand-over to the data pumps. A download ends with its data; an upload counts only once its data
// connection is closed and the server's final reply accepts it. No QUIT is sent.
#pragma once

#include "entry/step_result.h"
#include "entry/transfer.h"

#include <string>

enum class FtpDirection { download, upload };

// The path the server is asked for: the URL's, without its leading '/'.
std::string FtpRemoteName(const Transfer& transfer);

// "TYPE A N" when transferType is ASCII, else "TYPE I"; the reply is not examined.
StepResult SendTypeCommand(Transfer& transfer);

// `command` is the whole RETR or STOR line; `acceptance` gets the text of the reply that accepted
// it. Goes on once the data connection is ready (an upload's pump is armed); the value is true when
// SIZE says that the local file is the whole remote file already, and nothing was fetched nor a data
// connection made. A failure leaves the entry's outcome open. Every failure after TYPE first sends
// "TYPE A N". A download
// in binary type asks SIZE first (serverSize) and resumes with REST under "Auto Resume"; an upload
// cut off before resumes with REST and STOR, or APPE (ftp/upload_resume.h).
Stepped<bool> StartFtpTransfer(Transfer& transfer, const std::string& command, FtpDirection direction,
                               std::string& acceptance);

// The FTP branches of StartDownload and StartUpload: go on, or the entry's outcome. A download is
// ready for its local file when it goes on; a local file that is whole already is "File Exists".
StepResult StartFtpDownload(Transfer& transfer, std::string& acceptance);
StepResult StartFtpUpload(Transfer& transfer);
// The local file of an accepted download could not be prepared: the server is told to go back to its
// default type, and the entry fails.
StepResult AbandonFtpDownload(Transfer& transfer);
