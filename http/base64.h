// Base64 of RFC 2045 for the credentials of "Authorization: Basic".
#pragma once

#include <string>
#include <string_view>

// One line, padded with '=' to a multiple of four characters; empty for an empty text.
std::string Base64Encode(std::string_view text);
