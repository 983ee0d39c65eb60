/*
 * Converts between timestamp text and microseconds since the epoch in UTC. One regular expression
 * serves both parsers: parse() folds date, time, fraction and zone into a single instant, while
 * parseDate() uses just the calendar date. format() writes the canonical text, and nowText() runs
 * the clock through it.
 */
#include "db/timestamp.h"

#include <QDateTime>
#include <QRegularExpression>

namespace localbackend::timestamp {

namespace {

const QRegularExpression &pattern()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,6}))?)?)?)"
        R"(\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?\s*$)"));
    return re;
}

} // namespace

std::optional<qint64> parse(const QString &text)
{
    const QRegularExpressionMatch m = pattern().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Groups that did not match convert to 0, so a bare date means midnight.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    qint64 micros = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() * 1000;
    // Padding on the right turns the fraction into microseconds: ".5" becomes "500000", not 5.
    if (!m.captured(7).isEmpty())
        micros += m.captured(7).leftJustified(6, u'0').toLongLong();
    const QString zone = m.captured(8);
    if (!zone.isEmpty() && zone != QStringLiteral("Z") && zone != QStringLiteral("z")) {
        const QString digits = QString(zone).remove(u':');
        const int hours = digits.mid(1, 2).toInt();
        const int minutes = digits.size() > 3 ? digits.mid(3, 2).toInt() : 0;
        const qint64 offset = (hours * 3600LL + minutes * 60LL) * 1000000LL;
        // Local time is ahead of UTC for a plus zone, so the offset is subtracted: 12:00+02:00 is
        // 10:00 UTC.
        micros += zone.startsWith(u'+') ? -offset : offset;
    }
    return micros;
}

QString format(qint64 microseconds)
{
    qint64 seconds = microseconds / 1000000;
    qint64 fraction = microseconds % 1000000;
    // Division truncates toward zero, so times before 1970 need a borrow: -1 gives second -1 and
    // fraction 999999, printed as 23:59:59.999999.
    if (fraction < 0) {
        fraction += 1000000;
        --seconds;
    }
    QString text = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)
                       .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(6, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    return text + QStringLiteral("+00:00");
}

qint64 nowMicros()
{
    return QDateTime::currentMSecsSinceEpoch() * 1000;
}

QString nowText()
{
    return format(nowMicros());
}

QString commitTimestamp(qint64 microseconds)
{
    return QDateTime::fromMSecsSinceEpoch(microseconds / 1000, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

std::optional<QString> parseDate(const QString &text)
{
    const QRegularExpressionMatch m = pattern().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    // The date is kept as written, with no shift to UTC: 2026-08-01T23:30:00-05:00 gives
    // 2026-08-01.
    return date.toString(Qt::ISODate);
}

} // namespace localbackend::timestamp
