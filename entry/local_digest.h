// A local file against the digest its entry carries.
#pragma once

#include <string>

#include "url/url.h"

enum class DigestCheck { none, verified, mismatch };

// `none` without a digest; a file that cannot be read counts as a mismatch. `actualHex` receives
// the file's digest (empty when unread) for the reason a mismatch gives.
DigestCheck CompareFileDigest(const std::string& path, const UrlDigest& expected,
                              std::string* actualHex = nullptr);

// Moves a file its digest disowns out of the way of the entry's next pass, to "NAME.bad" in the
// download folder (or "NAME.N.bad" when that is taken); nothing there is replaced. Without a free
// name the file goes. Where it went, for the entry's reason: "kept as NAME.bad" or "removed".
std::string SetBadFileAside(const std::string& localPath);
