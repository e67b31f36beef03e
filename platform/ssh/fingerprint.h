// Fingerprints of SSH keys as OpenSSH prints them: "SHA256:" and the unpadded base64 of the hash of
// the key's wire form.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

std::string sha256_fingerprint_of_hash(const unsigned char* hash, size_t length);
std::string sha256_fingerprint(const unsigned char* key, size_t length);
// The key as a known hosts line gives it, in base64; nothing when that is no base64.
std::optional<std::string> fingerprint_of_base64_key(const std::string& base64);
