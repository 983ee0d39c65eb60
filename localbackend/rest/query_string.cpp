/*
 * Decodes a URL query string into key and value pairs, keeping repeated keys.
 */
#include "rest/query_string.h"

namespace localbackend {

namespace {

QString decodePart(QByteArray part)
{
    // Must come before percent-decoding, or a literal plus sent as %2B would become a space too.
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

} // namespace

QueryPairs decodeQuery(const QByteArray &encodedQuery)
{
    QueryPairs pairs;
    for (const QByteArray &item : encodedQuery.split('&')) {
        if (item.isEmpty())
            continue;
        const int eq = item.indexOf('=');
        if (eq < 0)
            pairs.append({decodePart(item), QString()});
        else
            pairs.append({decodePart(item.left(eq)), decodePart(item.mid(eq + 1))});
    }
    return pairs;
}

} // namespace localbackend
