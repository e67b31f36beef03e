// The local name of a download when long file names are kept: the URL's whole last path segment.
#pragma once

#include <string>

constexpr size_t MAX_LONG_NAME = 255;  // bytes, as Linux file systems take them

// The last segment of the (already decoded) path, without a query; '/', '\' and what
// ReplaceUnsafeCharacters replaces written as '_', a name of dots only turned into underscores, an empty one
// "_", at most MAX_LONG_NAME bytes with the extension kept and no UTF-8 character cut in two.
std::string MakeLongName(const std::string& path);
// A file name chosen by the server, held to the same rules as a whole.
std::string LongFileName(const std::string& name);
