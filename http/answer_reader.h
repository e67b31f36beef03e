// The header of an HTTP answer read as its bytes come, in pieces of any size: interim answers (1xx)
// are passed over, and the final answer's header is read as soon as its empty line is there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "http/http_header.h"

// A header that has not ended within this many bytes is refused rather than collected without end.
constexpr size_t MAX_HEADER_BYTES = 65536;

enum class AnswerRead {
    needMore,
    complete,          // answer(), statusLine() and bodyBytes() hold the final answer
    tooLong,           // no final header within MAX_HEADER_BYTES
    cutOff,            // the connection closed before the final header ended
    unreadableStatus,  // the final header's status line is no word and code 100-599; statusLine() shows it
};

class AnswerReader {
  public:
    // Takes the next bytes and says what the answer has come to. Once it has come to anything but
    // needMore, later bytes are not taken and the result stays.
    AnswerRead feed(std::string_view bytes);
    // No more bytes will come.
    AnswerRead close();

    AnswerRead state() const { return state_; }
    const HttpAnswer& answer() const { return answer_; }
    // The final answer's first line, without its line end.
    std::string_view statusLine() const;
    // The bytes taken after the final header: the start of the body.
    std::string_view bodyBytes() const;
    // Every byte taken, interim answers and the start of the body among them.
    const std::string& received() const { return received_; }

  private:
    void read_headers();

    std::string received_;
    size_t headerStart_ = 0;  // where the answer now read starts, after the interim ones
    size_t searched_ = 0;     // received_ holds no end of that header before this offset
    size_t bodyStart_ = 0;
    AnswerRead state_ = AnswerRead::needMore;
    HttpAnswer answer_;
};
