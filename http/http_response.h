// The server's answer to an HTTP request, read on dataSocket.
#pragma once

// 2 redirected, 1 header complete (body follows), 0 header not complete, -1 abandoned, -3 failed,
// -4 not found.
int ReceiveHttpResponse();
