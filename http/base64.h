// Base64 of RFC 2045 for the credentials of "Authorization: Basic" and the digests servers send.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// One line, padded with '=' to a multiple of four characters; empty for an empty text.
std::string Base64Encode(std::string_view text);
// The bytes of a padded base64 text; nullopt for any other character, a wrong length or bits left
// over in the last group.
std::optional<std::string> Base64Decode(std::string_view text);
