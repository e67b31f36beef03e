// The FTP transfer commands of one file: TYPE, the data connection, REST, RETR or STOR, and the
// hand-over to the data pumps. The control connection is closed with the data connection at the
// end of the transfer, without reading the server's last reply and without QUIT.
#pragma once

#include <string>

enum class FtpDirection { download, upload };

// "TYPE A N" when transferType is ASCII, else "TYPE I"; the reply is not examined. 0, -1 or -16.
int SendTypeCommand();

// `command` is the whole RETR or STOR line. 0 once the pump carries the transfer, -1, or -16 when
// the connection was lost. Every failure after TYPE first sends "TYPE A N".
int StartFtpTransfer(const std::string& command, FtpDirection direction);

// The FTP branches of StartDownload and StartUpload: 0, or -1 with the entry marked unless a Cancel
// or the step that failed has reported it.
int StartFtpDownload();
int StartFtpUpload();
