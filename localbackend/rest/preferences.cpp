/*
 * Turns the Prefer, Accept and Range headers of a request into one Preferences value. Nothing is
 * rejected here: unknown Prefer tokens are skipped, and an Accept type that is not served only
 * sets a flag.
 */
#include "rest/preferences.h"

#include <QRegularExpression>

#include <limits>

namespace localbackend {

Preferences Preferences::from(const HttpExchange &exchange)
{
    Preferences p;
    // Tokens are read in order, so of two return or resolution tokens the last one wins.
    for (QByteArray token : exchange.header("prefer").split(',')) {
        token = token.trimmed();
        if (token == "return=representation")
            p.returning = Return::Representation;
        else if (token == "return=headers-only")
            p.returning = Return::HeadersOnly;
        else if (token == "count=exact" || token == "count=planned" || token == "count=estimated")
            p.countExact = true;
        else if (token == "resolution=merge-duplicates")
            p.resolution = Resolution::MergeDuplicates;
        else if (token == "resolution=ignore-duplicates")
            p.resolution = Resolution::IgnoreDuplicates;
        else if (token == "missing=default")
            p.missingDefault = true;
    }

    // An empty Accept sets neither flag.
    const QByteArray accept = exchange.header("accept").toLower();
    if (accept.contains("application/vnd.pgrst.object"))
        p.singular = true;
    else if (!accept.isEmpty() && !accept.contains("application/json") && !accept.contains("*/*"))
        p.unsupportedAccept = true;

    // Only first-last or first- is recognised: 0-24 gives 0 and 24, 10- leaves rangeLast unset,
    // and other text leaves both unset.
    static const QRegularExpression range(QStringLiteral(R"(^\s*(\d+)-(\d*)\s*$)"));
    const QRegularExpressionMatch m = range.match(QString::fromLatin1(exchange.header("range")));
    if (m.hasMatch()) {
        // Bounds beyond what a row number can be mean "no bound" in effect.
        const auto bound = [](const QString &digits) {
            bool ok = false;
            const qint64 n = digits.toLongLong(&ok);
            return ok ? n : std::numeric_limits<qint64>::max();
        };
        p.rangeFirst = bound(m.captured(1));
        if (!m.captured(2).isEmpty())
            p.rangeLast = bound(m.captured(2));
    }
    return p;
}

} // namespace localbackend
