// The one URL syntax of the system: scheme, two skipped characters, host part, '/' and path.
// Every URL that enters the system goes through ParseUrl.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int16_t PROTOCOL_UNKNOWN = -1;
constexpr int16_t PROTOCOL_FTP = 0;   // ftps:// and ftpes:// too, with `secure` or `explicitTls` set
constexpr int16_t PROTOCOL_HTTP = 1;  // https:// too, with `secure` set
constexpr int16_t PROTOCOL_SFTP = 2;

// The dialogs read at most this many characters; longer URLs are refused, never cut.
constexpr size_t MAX_URL_TEXT = 1023;

// A digest that a URL's fragment names ("#sha256=HEX"): the algorithm in lower case and the hex
// digits as written; an empty algorithm when there is none.
struct UrlDigest {
    std::string algorithm;
    std::string hex;
};

struct ParsedUrl {
    int16_t protocol = PROTOCOL_UNKNOWN;
    std::string scheme;         // "ftp", "ftps", "ftpes", "http", "https" or "sftp"
    bool secure = false;        // https, ftps: TLS to the origin server from the first byte
    bool explicitTls = false;   // ftpes: AUTH TLS on the plain connection, refused means failed
    std::string urlUser;        // as written, not decoded
    std::string urlPassword;    // as written or typed in the USERNAME dialog, not decoded
    std::string loginUser;      // decoded by DecodeForTransfer
    std::string loginPassword;  // decoded by DecodeForTransfer
    std::string host;           // without user information and port; an IPv6 literal without brackets
    uint16_t port = 0;          // the explicit port, else the scheme's default
    std::string portText;       // empty when the URL gives no usable port
    std::string path;           // from the '/' after the host to the fragment; decoded by DecodeForTransfer
    std::string writtenPath;    // the same as written, never decoded: what an HTTP request asks for
    std::string fragment;       // from its '#' on, as written: the client's, never sent (SplitUrlTail)
    UrlDigest digest;           // what the fragment names, if a digest
    std::string proxyTarget;    // absolute request target for the proxy without a script
    int16_t scriptInUse = 0;    // UseFTPScript or UseHTTPScript at parse time
    std::string storedForm;     // composed with the real password, ending in "\r\n"
};

// The last password typed in the USERNAME dialog during this run.
extern std::string rememberedPassword;

// Asks the user for the password of a URL that names a user at `host` but gives none: 1 with the
// typed text in `password`, 0 when the user declines. The user interface supplies it at start-up;
// until then such a URL is refused.
using PasswordQuestion = int (*)(const std::string& host, std::string& password);
void SetPasswordQuestion(PasswordQuestion question);
// The same question for a login that found it needs a password only once connected (SSH); 0 with
// nobody to ask.
int AskUrlPassword(const std::string& host, std::string& password);

// 0 with `text` replaced by the display form (password as asterisks), or -1. May open the USERNAME
// dialog when the URL has a user but no password, unless `reusePassword` takes rememberedPassword.
int ParseUrl(std::string& text, ParsedUrl& url, bool reusePassword);
// Why ParseUrl refused `text`, in words for the status line.
std::string WhyNotUrl(const std::string& text);

// ParseUrl for a URL that a server chose (a Location): it never asks for a password, since the user
// would be sending it to a host of the server's choosing. URL_NEEDS_PASSWORD for a URL with a user
// and no password, -1 for one that does not parse.
constexpr int URL_NEEDS_PASSWORD = -2;
int ParseServerUrl(std::string& text, ParsedUrl& url);

// Checks an upload target URL without prompting or composing. A password in it is reported by a
// message box and accepted. 0 or -1.
int CheckUploadUrl(const std::string& text, ParsedUrl& url);

// Takes "user[:password]@" off the front of `hostPart`; without '@' nothing changes.
void SplitUserInfo(std::string& hostPart, std::string& user, std::string& password);

// The path and the fragment of what follows a URL's host part. For http and https the fragment is
// everything from the first '#'; for ftp, whose names may hold '#', only a last "#sha256=HEX"
// ("sha512", "sha1", "md5"; the digits the algorithm gives) is one, and any other '#' stays in the path.
struct UrlTail {
    std::string path;
    std::string fragment;
    UrlDigest digest;
};
UrlTail SplitUrlTail(std::string_view tail, int16_t protocol);
// Any URL text without its fragment, by the same rules (ftp:// or not): what the download index
// records, so that one file is found by every fragment of its URL.
std::string UrlWithoutFragment(std::string_view text);

// Both forms keep the fragment: the list holds the URL as it was typed.
void ComposeUrl(const ParsedUrl& url, std::string& displayForm, std::string& storedForm);
// The host as URLs and the Host header write it: an IPv6 literal in brackets.
std::string UrlHostText(const std::string& host);

// Any text, parsed or not, with a password in its host part shown as asterisks, one for each
// character, as the display form has it: for messages about URLs that were refused.
std::string MaskedUrlText(const std::string& text);

// A typed user name or password as the user information of a stored URL: every character that could
// end it or read as an escape is percent-encoded, so DecodeForTransfer gives back what was typed.
std::string EncodeUserInfo(std::string_view text);
// A local file's name as the last segment of a target URL: '%', '?', '#' and control characters are
// percent-encoded, so the decoded path names that very file.
std::string EncodePathName(std::string_view name);

// 0, or -1 with `text` unchanged when a '%' is not followed by '%' or two hexadecimal digits.
int PercentDecode(std::string& text);

// Decodes what goes to the origin server just before a transfer; `mode` is the transfer mode
// (0 receive). The user and password are decoded for both protocols and every route; the host only
// where it is connected to (not through a proxy without a script). 0 or -1.
int DecodeForTransfer(ParsedUrl& url, int mode);

// The name of the local file that an upload's URL (its path as written) names: the last segment,
// decoded. Empty when the decoded name is empty, "." or "..", or holds '/', '\' or ':', any of which
// would take the upload outside the folder its entry was made for.
std::string UploadFileName(const std::string& writtenPath);

// Drops leading characters whose code as a signed byte is at most 32, unless nothing else is left.
void TrimLeadingBlanks(std::string& text);
void TrimTrailingSpaces(std::string& text);
