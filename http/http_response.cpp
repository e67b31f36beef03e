// Reading the answer to an HTTP request: its bytes go to an AnswerReader, and are kept in the work
// file "Temp.txt" of the download directory; the first body bytes are left in the data buffer.
#include "http/http_response.h"
#include "settings/transfer_mode.h"

#include <algorithm>
#include <memory>
#include <string>

#include "entry/entry_outcome.h"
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

void mark_no_such_file(Transfer& transfer, std::string reason) {
    NoteOutcome(transfer, EntryOutcome{Outcome::failed, STATUS_NO_SUCH_FILE, false, std::move(reason)});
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
HttpResult refuse_redirect(Transfer& transfer, const char* reason) {
    mark_no_such_file(transfer, reason);
    return HttpResult::failed;
}

// The entry's transfer ends redirected, with the URL the answer points at, which its list entry and
// record take on as a new entry (FinishEntry).
HttpResult redirect_entry(Transfer& transfer, const std::string& location, int mode) {
    // An upload's local file follows from its URL: a server that could rewrite the URL could choose
    // which file is sent next.
    if (mode == MODE_SEND) {
        return refuse_redirect(transfer, "an upload does not follow a redirect");
    }
    if (++transfer.redirectCount > MAX_REDIRECTS) {
        mark_no_such_file(transfer, "more than " + std::to_string(MAX_REDIRECTS) + " redirections");
        return HttpResult::failed;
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
        return refuse_redirect(transfer, "redirected to a login: no password sent");
    }
    if (parsed == 0) {
        transfer.url = target;
        stored = target.storedForm.substr(0, target.storedForm.find("\r\n"));
    }
    const std::string directory = mode == MODE_RECEIVE ? settings.DOWNLOAD : transfer.localDirectory;
    if (!FitsQueueFile(directory, stored)) {
        mark_no_such_file(transfer, "redirected to a URL too long for the list");
        return HttpResult::failed;
    }
    // The record keeps the real password; the list shows it masked.
    NoteOutcome(transfer, EntryOutcome{Outcome::redirected, STATUS_AWAITING_COMMAND, false, "",
                                       RedirectTarget{display, stored, directory}});
    return HttpResult::redirected;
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
HttpResult examine(Transfer& transfer, const AnswerReader& reader, int mode) {
    const AnswerRead read = reader.state();
    keep_body_bytes(transfer, reader.bodyBytes());
    if (read == AnswerRead::complete || read == AnswerRead::unreadableStatus) {
        transfer.report->exchange(false, status_line(reader));
    }
    if (read != AnswerRead::complete) {
        // An answer without a header to read must not pass for an empty download.
        NoteReason(transfer, unread_reason(reader));
        transfer.partialWrong = 0;
        return HttpResult::failed;
    }
    const HttpAnswer& answer = reader.answer();
    const int64_t asked = transfer.resuming ? transfer.startPosition : 0;
    const AnswerOutcome outcome = DecideAnswer(answer, asked);
    if (outcome.markNoSuchFile) {
        mark_no_such_file(transfer, answer_reason(status_line(reader)));
    } else if (!outcome.unreadableField.empty()) {
        NoteReason(transfer, "no size in \"" + outcome.unreadableField.substr(0, MAX_REASON_SIZE) + "\"");
    } else if (outcome.result == HttpResult::failed) {
        NoteReason(transfer, answer_reason(status_line(reader)));
    }
    transfer.partialWrong = outcome.partialWrong ? 1 : 0;
    if (outcome.askWhole) {
        transfer.checkWholeSize = 1;
    }
    if (outcome.result == HttpResult::redirected) {
        return redirect_entry(transfer, answer.location, mode);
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
    return outcome.result;
}

// Feeds the reader until it has come to a result, the connection ends or the transfer is cancelled.
HttpResult read_answer(Transfer& transfer, int mode, AnswerReader& reader) {
    transfer.cancelRequested = 0;
    const AnswerWait answer(transfer);
    char piece[PIECE_SIZE];
    while (!transfer.cancelRequested) {
        PumpOneMessage(transfer);
        if (WaitAbandoned(transfer)) {
            return transfer.cancelRequested ? HttpResult::abandoned : HttpResult::failed;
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
                NoteReason(transfer, SocketErrorText(error));
                transfer.report->status("Lost connection");
                return HttpResult::failed;
            }
        }
    }
    return HttpResult::abandoned;
}

}  // namespace

HttpResult ReceiveHttpResponse(Transfer& transfer, int mode) {
    AnswerReader reader;
    const HttpResult result = read_answer(transfer, mode, reader);
    keep_work_file(reader.received());
    return result;
}
