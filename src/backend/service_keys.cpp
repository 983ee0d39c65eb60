/*
 * Builds service addresses from the project's base address and adds the key and bearer headers to
 * outgoing calls.
 */
#include "service_keys.h"

namespace backend {

QUrl ServiceKeys::endpoint(const QString &path) const
{
    QString base = baseUrl.toString(QUrl::FullyEncoded);
    // Avoids a double slash at the join. The path must arrive percent-encoded, as strict parsing
    // rejects invalid characters.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QLatin1Char('/') + path, QUrl::StrictMode);
}

bool ServiceKeys::anonKeyIsToken() const
{
    // A JWT has three parts, hence two dots, as in "aaa.bbb.ccc".
    return !anonKey.startsWith(QLatin1String("sb_")) && anonKey.count(QLatin1Char('.')) == 2;
}

bool hasHeader(const HttpCall &call, const QByteArray &name)
{
    return std::any_of(call.headers.cbegin(), call.headers.cend(), [&name](const auto &header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void ServiceKeys::authorize(HttpCall &call, const QString &userToken) const
{
    call.headers.append({ "apikey", anonKey.toUtf8() });
    if (hasHeader(call, "Authorization"))
        return;
    // The user's token wins, then a key in token form; otherwise no bearer header is added.
    const QString bearer = !userToken.isEmpty() ? userToken : anonKeyIsToken() ? anonKey : QString();
    if (!bearer.isEmpty())
        call.headers.append({ "Authorization", "Bearer " + bearer.toUtf8() });
}

} // namespace backend
