/*
 * Hands each line to the one installed follower and drops it while the stored function is empty.
 */
#include "net/exchange_trace.h"

#include <utility>

namespace {

ExchangeTracer& tracer() {
    static ExchangeTracer current;
    return current;
}

}  // namespace

void SetExchangeTracer(ExchangeTracer follower) {
    tracer() = std::move(follower);
}

void TraceExchange(bool sent, std::string_view line) {
    if (tracer()) {
        tracer()(sent, line);
    }
}
