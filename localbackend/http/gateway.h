#pragma once

#include "app/key_store.h"
#include "core/claims.h"
#include "core/jwt.h"
#include "http/http_exchange.h"

namespace localbackend {

// The checks the hosted gateway makes before a service sees a request: the
// project key in `apikey` (header or query), then the bearer token.
class Gateway {
public:
    explicit Gateway(const Keys &keys) : m_keys(keys) {}

    // Answers 401 and returns false when the key is missing or unknown.
    bool checkApiKey(HttpExchange &exchange, Claims *keyClaims) const;

    struct Bearer {
        enum class Status { Absent, Valid, Invalid, Expired };
        Status status = Status::Absent;
        Claims claims;
        QString reason;
    };
    Bearer bearer(const HttpExchange &exchange) const;

    JwtCheck verify(const QByteArray &token) const;
    bool isServiceKey(const QByteArray &key) const;
    const Keys &keys() const { return m_keys; }

private:
    const Keys &m_keys;
};

} // namespace localbackend
