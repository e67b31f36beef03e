// The digests servers state, read from the field's value as the answer header carries it.
#include <gtest/gtest.h>

#include "http/base64.h"
#include "http/digest_fields.h"
#include "http/http_header.h"

namespace {

// The constants are two digests, each in two spellings: hex as UrlDigest gives it, base64 as the
// field carries it. A SHA-256 digest has 32 bytes and an MD5 digest 16, which is how a digest
// under the wrong name is noticed.
constexpr const char* SHA256_HEX = "d6004ba597d097dfd95ac55076dbf03325b89d41b94fe8366c310a779ae57be5";
constexpr const char* SHA256_B64 = "1gBLpZfQl9/ZWsVQdtvwMyW4nUG5T+g2bDEKd5rle+U=";
constexpr const char* MD5_HEX = "f02e433b569b29448efad74b64a55192";
constexpr const char* MD5_B64 = "8C5DO1abKUSO+tdLZKVRkg==";

struct FieldCase {
    const char* name;
    std::string value;
    // Chooses the syntax: Repr-Digest wraps the base64 in colons, Digest has it bare, and either
    // form is refused in the other field.
    DigestField field;
    std::string algorithm;  // empty: no digest
    std::string hex;
};

// Strength decides, not position: MD5 listed first still loses to SHA-256. A member that is
// unknown or has the wrong length is passed over, so a weaker one after it can be taken; if none
// is left, both strings are empty.
TEST(DigestFieldsTest, the_strongest_readable_digest_of_the_list_is_taken) {
    const std::string sha = SHA256_B64;
    const std::string md5 = MD5_B64;
    const FieldCase cases[] = {
        {"digest_sha256", "SHA-256=" + sha, DigestField::digest, "sha256", SHA256_HEX},
        {"digest_lower_case_name", "sha-256=" + sha, DigestField::digest, "sha256", SHA256_HEX},
        {"digest_strongest_of_two", "MD5=" + md5 + ", SHA-256=" + sha, DigestField::digest, "sha256",
         SHA256_HEX},
        {"digest_unknown_then_md5", "UNIXsum=30637, MD5=" + md5, DigestField::digest, "md5", MD5_HEX},
        {"repr_sha256", "sha-256=:" + sha + ":", DigestField::reprDigest, "sha256", SHA256_HEX},
        {"repr_without_colons", "sha-256=" + sha, DigestField::reprDigest, "", ""},
        {"digest_with_colons", "SHA-256=:" + sha + ":", DigestField::digest, "", ""},
        {"wrong_length_for_its_name", "SHA-256=" + md5, DigestField::digest, "", ""},
        {"wrong_length_falls_back", "SHA-256=" + md5 + ",MD5=" + md5, DigestField::digest, "md5", MD5_HEX},
        {"not_base64", "SHA-256=1gBLpZfQl9/ZWsVQdtvwMyW4nUG5T+g2bDEKd5rle+!", DigestField::digest, "", ""},
        {"no_equals", "SHA-256", DigestField::digest, "", ""},
        {"empty", "", DigestField::digest, "", ""},
        {"only_commas", ",,,", DigestField::reprDigest, "", ""},
    };
    for (const FieldCase& c : cases) {
        const UrlDigest digest = DigestFromField(c.value, c.field);
        EXPECT_EQ(digest.algorithm, c.algorithm) << c.name;
        EXPECT_EQ(digest.hex, c.hex) << c.name;
    }
}

// Refusal is nullopt, which keeps it apart from the empty text, a valid encoding of nothing.
TEST(DigestFieldsTest, base64_decoding_refuses_what_is_not_canonical) {
    EXPECT_EQ(Base64Decode("Zm9vYmFy"), "foobar");
    EXPECT_EQ(Base64Decode("Zm9vYg=="), "foob");
    EXPECT_EQ(Base64Decode("Zm9vYmE="), "fooba");
    EXPECT_EQ(Base64Decode(""), "");
    // 'h' is 33, binary 100001. The single byte of this group needs its top two bits, and the
    // other four, 0001, should be zero as they are in 'g' (32).
    EXPECT_EQ(Base64Decode("Zm9vYh=="), std::nullopt);  // bits left over
    EXPECT_EQ(Base64Decode("Zm9=YmFy"), std::nullopt);  // padding inside
    // Five characters: the last group is not filled up to four.
    EXPECT_EQ(Base64Decode("Zm9vY"), std::nullopt);
    EXPECT_EQ(Base64Decode("Zm9v YmFy"), std::nullopt);
}

// Running both orders shows that neither the first nor the last field wins by its place.
TEST(DigestFieldsTest, the_answer_header_keeps_repr_digest_over_digest_in_either_order) {
    const std::string sha = SHA256_B64;
    const std::string md5 = MD5_B64;
    for (const std::string& fields : {"Repr-Digest: sha-256=:" + sha + ":\r\nDigest: MD5=" + md5,
                                      "Digest: MD5=" + md5 + "\r\nRepr-Digest: sha-256=:" + sha + ":"}) {
        const HttpAnswer answer = ParseHttpHeader("HTTP/1.1 200 OK\r\n" + fields + "\r\n\r\n");
        EXPECT_EQ(answer.digest.algorithm, "sha256") << fields;
        EXPECT_EQ(answer.digest.hex, SHA256_HEX) << fields;
    }
    // Without a Repr-Digest the Digest field is still used.
    EXPECT_EQ(ParseHttpHeader("HTTP/1.1 200 OK\r\nDigest: MD5=" + md5 + "\r\n\r\n").digest.hex, MD5_HEX);
}

}  // namespace
