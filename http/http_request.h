// The two HTTP/1.0 requests: GET of a receive-mode entry, PUT of a send-mode entry.
// The Compose functions build the text from their arguments; the Build functions take those from
// the transfer in progress and the settings.
#pragma once

#include "entry/transfer.h"

#include <string>

#include "platform/types.h"
#include "url/url.h"

// The path, or with the proxy on and no login script the absolute URL. Bytes that cannot stand in
// a request line (blanks and control characters) are written as %XX.
std::string RequestTarget(const ParsedUrl& url, int firewall);

// The offset a GET asks for with "Range:": the local size under "Auto Resume" (ResumeOption 0),
// else 0, meaning no Range line.
int64_t ResumeOffset(int resumeOption, int64_t localSize);

std::string ComposeGetRequest(const ParsedUrl& url, int firewall, int64_t rangeStart);
std::string ComposePutRequest(const ParsedUrl& url, int firewall, int64_t contentLength);

// Asks for the rest of the transfer's local file (localName) when it has bytes and the settings
// resume; sets the transfer's resuming, and startPosition when a range is asked. Returns 0.
int BuildGetRequest(Transfer& transfer, std::string& request);

// Sets the transfer's localPath to the file to send. -1, with no request built, when that file cannot
// be examined (its length would be announced as -1); otherwise 0.
int BuildPutRequest(Transfer& transfer, std::string& request);
