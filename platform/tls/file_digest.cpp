/*
 * Computes the digest of a file's contents as hex text, streaming it through OpenSSL so that large
 * files need no more memory than small ones. FileDigestHex picks the algorithm, opens the file,
 * has hash_rest feed it block by block into a context, and formats the final value. Failures come
 * back as an empty string, without a reason.
 */
#include "platform/tls/file_digest.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "platform/kernel/kernel.h"

namespace {

// Names must match exactly, so "SHA256" gives null. The returned objects belong to OpenSSL and are
// not freed.
const EVP_MD* digest_of(const std::string& algorithm) {
    if (algorithm == "sha256") {
        return EVP_sha256();
    }
    if (algorithm == "sha512") {
        return EVP_sha512();
    }
    if (algorithm == "sha1") {
        return EVP_sha1();
    }
    if (algorithm == "md5") {
        return EVP_md5();
    }
    return nullptr;
}

std::string hex_of(const unsigned char* bytes, unsigned int count) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < count; ++i) {
        // High half first, with leading zeros kept: 0x0a becomes "0a", so 32 bytes give 64 digits.
        hex += DIGITS[bytes[i] >> 4];
        hex += DIGITS[bytes[i] & 0x0f];
    }
    return hex;
}

constexpr long READ_SIZE = 256 * 1024;

// Hashes the open file from where it stands to its end; false when a read fails.
bool hash_rest(HFILE file, EVP_MD_CTX* context) {
    std::vector<unsigned char> buffer(READ_SIZE);
    for (;;) {
        const long count = _hread(file, buffer.data(), READ_SIZE);
        if (count < 0) {
            return false;
        }
        // Only 0 means the end; a short block is hashed and reading goes on.
        if (count == 0) {
            return true;
        }
        if (EVP_DigestUpdate(context, buffer.data(), static_cast<size_t>(count)) != 1) {
            return false;
        }
    }
}

}  // namespace

bool IsKnownDigestAlgorithm(const std::string& algorithm) {
    return digest_of(algorithm) != nullptr;
}

std::string FileDigestHex(const char* path, const std::string& algorithm) {
    const EVP_MD* digest = digest_of(algorithm);
    if (digest == nullptr || path == nullptr) {
        return {};
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), digest, nullptr) != 1) {
        return {};
    }
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        return {};
    }
    const bool read = hash_rest(file, context.get());
    // Closed before the result is looked at, so a failed read does not leak the handle.
    _lclose(file);
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!read || EVP_DigestFinal_ex(context.get(), value, &length) != 1) {
        return {};
    }
    return hex_of(value, length);
}
