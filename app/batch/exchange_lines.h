// The lines of a conversation with a server as --verbose prints them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// "> " for what the program sent, "< " for what it got, the line without its line end. A password
// shows as "****" and an authorization header not at all, whoever passed them on.
std::optional<std::string> ExchangeLine(bool sent, std::string_view line);
