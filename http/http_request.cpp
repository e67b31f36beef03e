// Request texts, byte for byte as servers and proxies have seen them, plus a Host line.
#include "http/http_request.h"
#include "http/http_response.h"

#include "entry/local_names.h"
#include "entry/transfer.h"
#include "http/base64.h"
#include "queue/queue_file.h"
#include "settings/settings.h"

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// A blank would split the request line into more than three words; today's servers refuse that.
// A '#' left in a path is part of an FTP name, which a proxy would otherwise take for a fragment.
std::string escape_for_request_line(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        auto code = static_cast<unsigned char>(c);
        if (code <= 0x20 || code == 0x7F || c == '#') {
            escaped += '%';
            escaped += HEX_DIGITS[code >> 4];
            escaped += HEX_DIGITS[code & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Name-based virtual hosts need it to serve the resource of this host and not another's.
std::string host_line(const ParsedUrl& url) {
    std::string line = "Host: " + escape_for_request_line(UrlHostText(url.host));
    if (!url.portText.empty()) {
        line += ":" + url.portText;
    }
    return line + "\r\n";
}

// The decoded user and password, as the FTP login sends them: "p%40ss" is the password "p@ss".
std::string authorization_line(const ParsedUrl& url) {
    if (url.loginUser.empty() || url.loginPassword.empty()) {
        return "";
    }
    return "Authorization: Basic " + Base64Encode(url.loginUser + ":" + url.loginPassword) + "\r\n";
}

// The request names the whole URL for an HTTP-style proxy.
int asks_proxy(const Transfer& transfer) {
    return transfer.route.kind == RouteKind::proxyRequest ? 1 : 0;
}

}  // namespace

std::string RequestTarget(const ParsedUrl& url, int firewall) {
    // Inside a CONNECT tunnel the request goes to the origin server as if there were no proxy.
    bool absolute = firewall != 0 && url.scriptInUse == 0 && !url.secure;
    // As written: decoded, "/what%3F.bin" would ask for "/what" with the query ".bin".
    return escape_for_request_line(absolute ? url.proxyTarget : url.writtenPath);
}

int64_t ResumeOffset(int resumeOption, int64_t localSize) {
    return resumeOption == 0 && localSize > 0 ? localSize : 0;
}

std::string ComposeGetRequest(const ParsedUrl& url, int firewall, int64_t rangeStart) {
    std::string request = "GET " + RequestTarget(url, firewall) + " HTTP/1.0\r\n" + host_line(url);
    if (rangeStart > 0) {
        request += "Range: bytes=" + std::to_string(rangeStart) + "-\r\n";
    }
    return request + "Accept: */*\r\n" + authorization_line(url) + "\r\n";
}

std::string ComposePutRequest(const ParsedUrl& url, int firewall, int64_t contentLength) {
    return "PUT " + RequestTarget(url, firewall) + " HTTP/1.0\r\n" + host_line(url) +
           "Content-length: " + std::to_string(contentLength) + "\r\n" +
           "Content-Type: Application/Octet-stream\r\n" + authorization_line(url) + "\r\n";
}

int BuildGetRequest(Transfer& transfer, std::string& request) {
    const int64_t localSize = LocalFileSize(transfer.localName);
    // A proxy serves a range of an ftp:// URL from the wrong offset, so such a file comes whole; so
    // does one whose size is being checked.
    const bool whole = transfer.url.protocol == PROTOCOL_FTP || transfer.checkWholeSize;
    const int64_t offset = whole ? 0 : ResumeOffset(settings.ResumeOption, localSize);
    request = ComposeGetRequest(transfer.url, asks_proxy(transfer), offset);
    transfer.resuming = offset > 0 ? 1 : 0;
    if (offset > 0) {
        transfer.startPosition = offset;
    }
    return 0;
}

int BuildPutRequest(Transfer& transfer, std::string& request) {
    transfer.localPath = UploadFilePath(transfer.localDirectory, transfer.url.writtenPath);
    const int64_t size = FileSizeByName(transfer.localPath);
    if (size < 0) {
        return -1;
    }
    request = ComposePutRequest(transfer.url, asks_proxy(transfer), size);
    return 0;
}
