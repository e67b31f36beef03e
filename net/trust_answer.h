// What the user answers when asked whether to trust a server that the machine's own records do not
// vouch for: an SSH host key or a TLS certificate.
#pragma once

enum class TrustAnswer { no, once, always };
