#include "http/answer_reader.h"

#include <algorithm>

namespace {

// The longest header end, "\r\n\r\n", less one: an end can begin this far back in what was searched.
constexpr size_t END_OVERLAP = 3;

// The offset after the first "\r\n\r\n", or "\n\n" for a server that ends its lines with LF only,
// whichever comes first; npos without either.
size_t header_end(std::string_view text) {
    const size_t crlf = text.find("\r\n\r\n");
    const size_t lf = text.find("\n\n");
    if (crlf == std::string_view::npos && lf == std::string_view::npos) {
        return std::string_view::npos;
    }
    return crlf < lf ? crlf + 4 : lf + 2;
}

}  // namespace

AnswerRead AnswerReader::feed(std::string_view bytes) {
    if (state_ == AnswerRead::needMore) {
        received_.append(bytes);
        read_headers();
    }
    return state_;
}

AnswerRead AnswerReader::close() {
    if (state_ == AnswerRead::needMore) {
        state_ = AnswerRead::cutOff;
    }
    return state_;
}

std::string_view AnswerReader::statusLine() const {
    if (state_ != AnswerRead::complete && state_ != AnswerRead::unreadableStatus) {
        return {};
    }
    const std::string_view header = std::string_view(received_).substr(headerStart_);
    return header.substr(0, header.find_first_of("\r\n"));
}

std::string_view AnswerReader::bodyBytes() const {
    return state_ == AnswerRead::complete ? std::string_view(received_).substr(bodyStart_)
                                          : std::string_view();
}

// Each byte is searched once: a search goes on from where the last one ended.
void AnswerReader::read_headers() {
    for (;;) {
        const size_t from = std::max(headerStart_, std::max(searched_, END_OVERLAP) - END_OVERLAP);
        const size_t end = header_end(std::string_view(received_).substr(from));
        if (end == std::string_view::npos) {
            searched_ = received_.size();
            if (received_.size() > MAX_HEADER_BYTES) {
                state_ = AnswerRead::tooLong;
            }
            return;
        }
        const size_t bodyStart = from + end;
        const HttpAnswer answer =
            ParseHttpHeader(std::string_view(received_).substr(headerStart_, bodyStart - headerStart_));
        if (answer.statusClass == HttpStatusClass::Informational) {
            headerStart_ = searched_ = bodyStart;  // the real answer follows
            continue;
        }
        if (answer.statusClass == HttpStatusClass::Unreadable) {
            state_ = AnswerRead::unreadableStatus;
            return;
        }
        answer_ = answer;
        bodyStart_ = bodyStart;
        state_ = AnswerRead::complete;
        return;
    }
}
