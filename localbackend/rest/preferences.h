#pragma once

#include "http/http_exchange.h"
#include "rest/write_engine.h"

namespace localbackend {

// The request headers that shape a REST answer: Prefer, Accept, Range.
struct Preferences {
    enum class Return { Minimal, Representation, HeadersOnly };
    Return returning = Return::Minimal;
    bool countExact = false;
    Resolution resolution = Resolution::None;
    bool missingDefault = false;
    bool singular = false;       // Accept: application/vnd.pgrst.object+json
    bool unsupportedAccept = false;
    std::optional<qint64> rangeFirst;
    std::optional<qint64> rangeLast;

    static Preferences from(const HttpExchange &exchange);
};

} // namespace localbackend
