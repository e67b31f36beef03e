// What an XDND drop carries, as the program's two drop paths take it: file:// URIs become a
// file-manager drop, a URL goes to the browser drop target.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The local paths of a text/uri-list, line ends stripped and %XX decoded; none unless every
// entry is a file:// URI naming a local file.
std::optional<std::vector<std::string>> dropped_file_paths(std::string_view uriList);
// The text as one URL with its line ends stripped; none when it is no single URL.
std::optional<std::string> dropped_url(std::string_view text);
