// After the download request: the answer read, and the local file resumed, overwritten or found
// complete, then the download pump armed.
#pragma once

#include <string>

// `retrReply` is the text of the FTP reply that accepted RETR (empty for HTTP), which may announce
// the size. 2 the download runs (or the entry was redirected), 0 the file was complete and the entry
// is to be removed, -1 failure or cancel.
int PrepareDownloadTarget(const std::string& retrReply);
