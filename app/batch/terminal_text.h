// Text from servers and lists as the terminal may be given it.
#pragma once

#include <string>
#include <string_view>

// Control characters, C0 and C1 (U+0080-U+009F, CSI among them), DEL and every byte that is no part
// of valid UTF-8 become `\xNN`, byte by byte; a tab and valid UTF-8 stay as they are.
std::string TerminalText(std::string_view text);
