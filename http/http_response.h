// The server's answer to an HTTP request, read on dataSocket.
#pragma once

#include "entry/own_files.h"
#include "entry/transfer.h"
#include "http/http_header.h"

#include <string>

// Reads until the header is complete or the connection ends. A redirection
// rewrites the entry's record in the queue file of `mode`.
HttpResult ReceiveHttpResponse(Transfer& transfer, int mode);
