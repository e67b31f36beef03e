// The server's answer to an HTTP request, read on dataSocket.
#pragma once

#include "entry/transfer_state.h"

#include <string>

// 2 redirected, 1 header complete (body follows), 0 header not complete, -1 abandoned, -3 failed,
// -4 not found.
int ReceiveHttpResponse(TransferState& transfer);

// The work file in the download directory that holds the header of the last answer.
constexpr const char* HTTP_WORK_FILE_NAME = "Temp.txt";
// True for a local name that is the work file itself, which a download must never resume from.
bool IsHttpWorkFile(const std::string& localName);
