#include "entry/local_digest.h"

#include "platform/kernel/letter_case.h"
#include "platform/tls/file_digest.h"

DigestCheck CompareFileDigest(const std::string& path, const UrlDigest& expected, std::string* actualHex) {
    if (expected.algorithm.empty()) {
        return DigestCheck::none;
    }
    const std::string actual = FileDigestHex(path.c_str(), expected.algorithm);
    if (actualHex != nullptr) {
        *actualHex = actual;
    }
    return !actual.empty() && actual == lower_case(expected.hex) ? DigestCheck::verified
                                                                 : DigestCheck::mismatch;
}
