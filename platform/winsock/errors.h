// Translation of the C library's error numbers into the codes of the interface.
#pragma once

// The WSA code for an errno value. Numbers without a counterpart become WSAENETDOWN, which every
// caller treats as a lost connection rather than as a reason to wait and try again.
int wsa_error_from_errno(int error);
