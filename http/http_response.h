// The server's answer to an HTTP request, read on dataSocket.
#pragma once

#include "entry/own_files.h"
#include "entry/step_result.h"
#include "entry/transfer.h"
#include "http/http_header.h"

#include <string>

// How the answer was read and what it makes of the entry: a missing file or the redirection
// (whose target the outcome holds) decided, else why it failed, the outcome left open.
struct HttpResponse {
    HttpResult result = HttpResult::failed;
    StepResult cause{};
};

// Reads until the header is complete or the connection ends. A redirection
// rewrites the entry's record in the queue file of `mode`.
HttpResponse ReceiveHttpResponse(Transfer& transfer, int mode);
