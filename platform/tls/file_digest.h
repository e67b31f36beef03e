// Digests of whole files, for downloads that carry the digest they must match. OpenSSL computes
// them; callers name the algorithm as URL fragments do.
#pragma once

#include <string>

// Whether `algorithm` ("sha256", "sha512", "sha1", "md5") is one FileDigestHex computes.
bool IsKnownDigestAlgorithm(const std::string& algorithm);

// The digest of the file at `path` (DOS-style or native) in lower-case hex; empty when the
// algorithm is unknown or the file cannot be read to its end.
std::string FileDigestHex(const char* path, const std::string& algorithm);
