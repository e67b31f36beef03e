/*
 * Builds the "SHA256:" fingerprints of keys. The three entry points form a chain: base64 text is
 * decoded to key bytes, the bytes are hashed, and the hash is encoded, so a caller can enter with
 * whichever form it has.
 */
#include "platform/ssh/fingerprint.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <vector>

std::string sha256_fingerprint_of_hash(const unsigned char* hash, size_t length) {
    // Four characters for each three bytes begun, plus the encoder's NUL: 32 bytes need 45, and 43
    // characters remain once the "=" is dropped.
    std::vector<unsigned char> text(4 * ((length + 2) / 3) + 1);
    const int written = EVP_EncodeBlock(text.data(), hash, static_cast<int>(length));
    std::string encoded(reinterpret_cast<const char*>(text.data()), static_cast<size_t>(written));
    while (!encoded.empty() && encoded.back() == '=') {
        encoded.pop_back();
    }
    return "SHA256:" + encoded;
}

std::string sha256_fingerprint(const unsigned char* key, size_t length) {
    unsigned char hash[SHA256_DIGEST_LENGTH];
    SHA256(key, length, hash);
    return sha256_fingerprint_of_hash(hash, sizeof hash);
}

std::optional<std::string> fingerprint_of_base64_key(const std::string& base64) {
    if (base64.empty() || base64.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> key(base64.size() / 4 * 3);
    const int decoded = EVP_DecodeBlock(key.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                                        static_cast<int>(base64.size()));
    if (decoded < 0) {
        return std::nullopt;
    }
    // The decoder counts the padding as zero bytes.
    size_t length = static_cast<size_t>(decoded);
    // "QQ==" decodes to three bytes, and its two "=" bring the length down to one.
    for (size_t i = base64.size(); i > 0 && base64[i - 1] == '=' && length > 0; --i) {
        --length;
    }
    return sha256_fingerprint(key.data(), length);
}
