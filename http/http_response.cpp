// Reading the answer to an HTTP request: its bytes go to an AnswerReader, and are kept in the work
// file "Temp.txt" of the download directory; the first body bytes are left in the data buffer.
#include "http/http_response.h"
#include "settings/transfer_mode.h"

#include <algorithm>
#include <memory>
#include <string>

#include "entry/transfer.h"
#include "http/answer_reader.h"
#include "http/chunked_body.h"
#include "http/http_header.h"
#include "net/data_pumps.h"
#include "net/socket_api.h"
#include "net/socket_error_text.h"
#include "net/waits.h"
#include "platform/kernel/kernel.h"
#include "queue/queue_line.h"
#include "settings/settings.h"
#include "url/url.h"

namespace {

// A status line longer than this says nothing more that a user reads.
constexpr size_t MAX_REASON_SIZE = 200;

constexpr int PIECE_SIZE = 1024;
// As other clients do, a list position is followed through this many redirections in a row.
constexpr int MAX_REDIRECTS = 20;

std::string work_file_path() {
    return settings.DOWNLOAD + "\\" + HTTP_WORK_FILE_NAME;
}

// The work file is a record of the answer, written once the answer has been read; the answer
// itself is examined as collected in memory, so a download directory that cannot take the file does
// not lose the server's answer to an upload.
void keep_work_file(const std::string& text) {
    OverwriteFileContents(work_file_path().c_str(), text);
}

void keep_body_bytes(Transfer& transfer, std::string_view body) {
    const size_t count = std::min(body.size(), sizeof transfer.pump.buffer->bytes);
    // no memcpy: an empty view may hold no pointer
    std::copy_n(body.data(), count, transfer.pump.buffer->bytes);
    transfer.pump.buffer->fillCount = static_cast<uint32_t>(count);
}

HttpResponse no_such_file(std::string reason) {
    return {HttpResult::failed, StepResult::Failed(STATUS_NO_SUCH_FILE, std::move(reason))};
}

HttpResponse failed(std::string reason) {
    return {HttpResult::failed, StepResult::Failure(std::move(reason))};
}

std::string status_line(const AnswerReader& reader) {
    return std::string(reader.statusLine().substr(0, MAX_REASON_SIZE));
}

// "HTTP/1.1 404 Not Found" tells why as "HTTP 404 Not Found".
std::string answer_reason(const std::string& line) {
    const size_t blank = line.find(' ');
    if (line.rfind("HTTP/", 0) != 0 || blank == std::string::npos) {
        return "answer \"" + line + "\"";
    }
    return "HTTP" + line.substr(blank);
}

// A redirect that the entry cannot follow: it keeps its URL and fails for `reason`.
HttpResponse refuse_redirect(const char* reason) {
    return no_such_file(reason);
}

// The entry's transfer ends redirected, with the URL the answer points at, which its list entry and
// record take on as a new entry (FinishEntry).
HttpResponse redirect_entry(Transfer& transfer, const std::string& location, int mode) {
    // An upload's local file follows from its URL: a server that could rewrite the URL could choose
    // which file is sent next.
    if (mode == MODE_SEND) {
        return refuse_redirect("an upload does not follow a redirect");
    }
    if (++transfer.redirectCount > MAX_REDIRECTS) {
        return no_such_file("more than " + std::to_string(MAX_REDIRECTS) + " redirections");
    }
    std::string display =
        ResolveLocation(location, transfer.url.storedForm.substr(0, transfer.url.storedForm.find("\r\n")));
    // The digest the user gave goes with the file wherever it moved, unless the server names a
    // fragment of its own.
    if (!transfer.url.digest.algorithm.empty() && UrlWithoutFragment(display) == display) {
        display += transfer.url.fragment;
    }
    std::string stored = display;
    ParsedUrl target;
    const int parsed = ParseServerUrl(display, target);
    if (parsed == URL_NEEDS_PASSWORD) {
        return refuse_redirect("redirected to a login: no password sent");
    }
    if (parsed == 0) {
        transfer.url = target;
        stored = target.storedForm.substr(0, target.storedForm.find("\r\n"));
    }
    const std::string directory = mode == MODE_RECEIVE ? settings.DOWNLOAD : transfer.localDirectory;
    if (!FitsQueueFile(directory, stored)) {
        return no_such_file("redirected to a URL too long for the list");
    }
    // The record keeps the real password; the list shows it masked.
    return {HttpResult::redirected,
            StepResult{EntryOutcome{Outcome::redirected, STATUS_AWAITING_COMMAND, false, "",
                                    RedirectTarget{display, stored, directory}}}};
}

// Why an answer whose header could not be read fails.
std::string unread_reason(const AnswerReader& reader) {
    switch (reader.state()) {
        case AnswerRead::tooLong:
            return "answer header too long";
        case AnswerRead::unreadableStatus:
            return answer_reason(status_line(reader));
        default:  // cut off
            return "connection closed inside the answer's header";
    }
}

// Acts on the answer the reader has come to.
HttpResponse examine(Transfer& transfer, const AnswerReader& reader, int mode) {
    const AnswerRead read = reader.state();
    keep_body_bytes(transfer, reader.bodyBytes());
    if (read == AnswerRead::complete || read == AnswerRead::unreadableStatus) {
        transfer.report->exchange(false, status_line(reader));
    }
    if (read != AnswerRead::complete) {
        // An answer without a header to read must not pass for an empty download.
        transfer.partialWrong = 0;
        return failed(unread_reason(reader));
    }
    const HttpAnswer& answer = reader.answer();
    const int64_t asked = transfer.resuming ? transfer.startPosition : 0;
    const AnswerOutcome outcome = DecideAnswer(answer, asked);
    StepResult cause;
    if (outcome.markNoSuchFile) {
        cause = StepResult::Failed(STATUS_NO_SUCH_FILE, answer_reason(status_line(reader)));
    } else if (!outcome.unreadableField.empty()) {
        cause =
            StepResult::Failure("no size in \"" + outcome.unreadableField.substr(0, MAX_REASON_SIZE) + "\"");
    } else if (outcome.result == HttpResult::failed) {
        cause = StepResult::Failure(answer_reason(status_line(reader)));
    }
    transfer.partialWrong = outcome.partialWrong ? 1 : 0;
    if (outcome.askWhole) {
        transfer.checkWholeSize = 1;
    }
    if (outcome.result == HttpResult::redirected) {
        const HttpResponse redirected = redirect_entry(transfer, answer.location, mode);
        return {redirected.result, FirstCause(cause, redirected.cause)};
    }
    // A failed answer leaves `resuming` as the request set it, so a failed ranged request is retried
    // without range.
    if (outcome.result == HttpResult::bodyFollows) {
        const bool chunked = answer.chunked && mode == MODE_RECEIVE;
        transfer.bodyDecoding = chunked ? std::make_shared<ChunkedBody>() : nullptr;
        transfer.resuming = outcome.resuming;
        transfer.serverTime = answer.lastModified;
        transfer.dispositionName = answer.dispositionName;
        // The digest in the URL is the user's word and wins over the server's.
        if (transfer.url.digest.algorithm.empty()) {
            transfer.expectedDigest = answer.digest;
        }
        if (outcome.fileSize >= 0) {
            transfer.fileSize = outcome.fileSize;
        }
    }
    return {outcome.result, cause};
}

// Feeds the reader until it has come to a result, the connection ends or the transfer is cancelled.
HttpResponse read_answer(Transfer& transfer, int mode, AnswerReader& reader) {
    transfer.cancelRequested = 0;
    const AnswerWait answer(transfer);
    char piece[PIECE_SIZE];
    while (!transfer.cancelRequested) {
        PumpOneMessage(transfer);
        if (WaitAbandoned(transfer)) {
            return {transfer.cancelRequested ? HttpResult::abandoned : HttpResult::failed};
        }
        const int count = socketApi.recv(transfer.dataSocket, piece, PIECE_SIZE, 0);
        if (count > 0) {
            if (reader.feed(std::string_view(piece, static_cast<size_t>(count))) != AnswerRead::needMore) {
                return examine(transfer, reader, mode);
            }
        } else if (count == 0) {
            reader.close();
            return examine(transfer, reader, mode);
        } else {
            const int error = socketApi.WSAGetLastError();
            if (error != WSAEWOULDBLOCK && error != 0) {
                transfer.report->status("Lost connection");
                return failed(SocketErrorText(error));
            }
        }
    }
    return {HttpResult::abandoned};
}

}  // namespace

HttpResponse ReceiveHttpResponse(Transfer& transfer, int mode) {
    AnswerReader reader;
    HttpResponse result = read_answer(transfer, mode, reader);
    keep_work_file(reader.received());
    return result;
}
