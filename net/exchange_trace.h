// The lines of the conversation with a server, for whoever wants to follow it (the batch front-end's
// --verbose): the requests and commands sent, the status lines and replies received. Protocol code
// passes only such lines, never a request's header fields.
#pragma once

#include <functional>
#include <string_view>

using ExchangeTracer = std::function<void(bool sent, std::string_view line)>;

// One follower at a time; an empty function ends the following.
void SetExchangeTracer(ExchangeTracer tracer);
void TraceExchange(bool sent, std::string_view line);
