// INI text edited line by line, so that every line an edit does not touch stays byte for byte.
// Lines end in LF or CR LF; a section runs from its "[name]" line to the next one; a key line is
// "name=value" with blanks allowed around both; lines starting with ';' are comments. Section and
// key names are trimmed and match without regard to case; the first matching key counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The trimmed value of `key` in a section named `section`.
std::optional<std::string> ini_find_value(std::string_view text, std::string_view section,
                                          std::string_view key);

// The text with `key` set to `value`: in place when the key exists, else appended as a new line at
// the end of the first section of that name, else in a new section at the end. Without a value
// every matching key line goes. New lines end in LF.
std::string ini_with_value(std::string_view text, std::string_view section, std::string_view key,
                           std::optional<std::string_view> value);

// Whether the names and the value can be written so that they read back as the same entry.
bool ini_can_store(std::string_view section, std::string_view key, std::optional<std::string_view> value);
