// The server's answer to an HTTP request, read on dataSocket.
#pragma once

#include "entry/transfer_state.h"
#include "http/http_header.h"

#include <string>

// Reads until the header is complete or the connection ends; never headerIncomplete. A redirection
// rewrites the entry's record in the queue file of `mode`.
HttpResult ReceiveHttpResponse(TransferState& transfer, int mode);

// The work file in the download directory that holds the header of the last answer.
constexpr const char* HTTP_WORK_FILE_NAME = "Temp.txt";
// True for a local name that is the work file itself, which a download must never resume from.
bool IsHttpWorkFile(const std::string& localName);
