// The file name an HTTP answer's Content-Disposition field proposes for the body.
#pragma once

#include <string>
#include <string_view>

// `filename*=UTF-8''...` (percent-encoded) wins over `filename=` (a token or a quoted string);
// parameter names match in any letter case. Only what follows the value's last '/' or '\' counts:
// a server names a file, never a folder. Empty when the value names no usable file: no such
// parameter, an unreadable one (an open quote, a bad escape, another character set, bytes that are
// no UTF-8), or a name of dots only. Leading dots become '_': no hidden file.
std::string DispositionFileName(std::string_view value);
