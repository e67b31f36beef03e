// A stage between the socket and the local file for a body that arrives coded: it takes the bytes
// as they came and leaves the file's bytes in their place. Decoding never makes them more.
#pragma once

#include <cstddef>

enum class BodyState {
    partial,  // more of the body is to come
    ended,    // the coding has marked the body's end; later bytes are not the body's
    broken,   // the bytes do not follow the coding: nothing after them can be trusted
};

class BodyDecoding {
  public:
    virtual ~BodyDecoding() = default;
    // Decodes `count` bytes at `bytes` in place; `kept` is how many decoded bytes now start there.
    virtual BodyState decode(char* bytes, size_t count, size_t& kept) = 0;
    // Where the body stands after everything decoded so far.
    virtual BodyState state() const = 0;
};
