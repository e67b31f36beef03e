// An OpenSSL transport over a socket descriptor that never raises SIGPIPE: OpenSSL's own socket
// transport writes with write(), which does.
#pragma once

#include <openssl/bio.h>

// Null when OpenSSL cannot make one. The descriptor stays the caller's to close.
BIO* socket_bio(int fd);
