// The digest of the whole file that a server states in "Digest: SHA-256=BASE64" (RFC 3230) or
// "Repr-Digest: sha-256=:BASE64:" (RFC 9530), as the algorithm and hex digits of a URL fragment.
#pragma once

#include <string_view>

#include "url/url.h"

enum class DigestField { digest, reprDigest };

// The strongest known digest the field's value lists (sha512, sha256, sha1, md5), in lower-case
// hex; an empty algorithm when it lists none that reads, with the length its algorithm gives.
UrlDigest DigestFromField(std::string_view value, DigestField field);
