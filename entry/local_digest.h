// A local file against the digest its entry carries.
#pragma once

#include <string>

#include "url/url.h"

enum class DigestCheck { none, verified, mismatch };

// `none` without a digest; a file that cannot be read counts as a mismatch. `actualHex` receives
// the file's digest (empty when unread) for the reason a mismatch gives.
DigestCheck CompareFileDigest(const std::string& path, const UrlDigest& expected,
                              std::string* actualHex = nullptr);
