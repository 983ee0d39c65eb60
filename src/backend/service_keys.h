#pragma once

#include "http_transport.h"

#include <QString>
#include <QUrl>

namespace backend {

// The project's address and public key, and the headers every service call
// carries: the key as "apikey", and as bearer the user's access token, or
// the key itself when it is a legacy JWT key (new-style "sb_" keys are not
// tokens and are never sent as one).
struct ServiceKeys
{
    QUrl baseUrl;
    QString anonKey;

    // The base address followed by a service path such as "rest/v1/movies".
    QUrl endpoint(const QString &path) const;
    bool anonKeyIsToken() const;
    // A bearer header the caller set already is kept.
    void authorize(HttpCall &call, const QString &userToken) const;
};

bool hasHeader(const HttpCall &call, const QByteArray &name);

} // namespace backend
