// HTTP's chunked transfer coding taken off a body as it arrives, in pieces of any size: chunk sizes
// in hexadecimal with optional extensions, each chunk's data followed by its line end, a last chunk
// of size 0 and trailer lines up to an empty line. Lines may end in LF alone.
#pragma once

#include <cstdint>

#include "entry/body_decoding.h"

class ChunkedBody final : public BodyDecoding {
  public:
    BodyState decode(char* bytes, size_t count, size_t& kept) override;
    BodyState state() const override;

  private:
    enum class Phase {
        size,
        extension,
        sizeLineFeed,
        data,
        dataEnd,
        dataLineFeed,
        trailer,
        trailerLineFeed,
        ended,
        broken
    };

    // Takes one framing byte; false when it breaks the framing.
    bool take_framing(char c);
    void end_size_line();
    void end_trailer_line();

    Phase phase_ = Phase::size;
    int64_t chunkLeft_ = 0;  // the chunk size being read, then the data bytes still to come
    bool sawDigit_ = false;
    bool lineEmpty_ = true;
    int64_t framingBytes_ = 0;  // extensions and trailers, which a server could send without end
};
