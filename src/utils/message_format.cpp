/*
 * Formats message times, durations and links for display. The date functions parse ISO text and
 * measure it against the `now` passed in, without reading the clock themselves. An unreadable date
 * raises no error: chatTime gives empty text, while channelDate and timeAgo fall back to `now`.
 * links and richText share one pattern, so what the first lists is what the second turns into
 * anchors.
 */
#include "message_format.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

namespace {

const QRegularExpression &linkPattern()
{
    // A match runs up to the next white space, so a full stop right after an address belongs to
    // it.
    static const QRegularExpression pattern(QStringLiteral("https?://[^\\s]+"));
    return pattern;
}

QString englishDate(const QDateTime &at, const QString &format)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(at, format);
}

QString plural(qint64 n, const char *unit)
{
    return QStringLiteral("%1 %2%3 ago").arg(n).arg(QLatin1String(unit)).arg(n >= 2 ? QStringLiteral("s") : QString());
}

} // namespace

namespace MessageFormat {

QString chatTime(const QString &createdAt, const QDateTime &now)
{
    if (createdAt.isEmpty())
        return {};
    const QDateTime parsed = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    const QDateTime at = parsed.toLocalTime();
    // Counts full 24-hour spans, not calendar days: a message from 23:00 read at 01:00 is two
    // hours old, gives 0 and shows only the clock.
    const qint64 days = at.msecsTo(now) / (24LL * 3600 * 1000);
    const QString clock = at.toString(QStringLiteral("HH:mm"));
    if (days == 0)
        return clock;
    if (days == 1)
        return QStringLiteral("Yesterday ") + clock;
    if (days < 7)
        return englishDate(at, QStringLiteral("ddd")) + u' ' + clock;
    return englishDate(at, QStringLiteral("M/d/yy")) + u' ' + clock;
}

QString voiceDuration(qint64 seconds)
{
    // Minutes are not carried into hours: 75 gives "01:15" and 3725 gives "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString channelDate(const QString &createdAt, const QDateTime &now)
{
    QDateTime at = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    // Text without a zone parses as local time and keeps its clock; with an offset it is shown in
    // UTC, so 14:30+02:00 reads 12:30.
    if (!at.isValid())
        at = now;
    else if (at.timeSpec() != Qt::LocalTime)
        at = at.toUTC();
    return englishDate(at, QStringLiteral("MMM dd, yyyy 'at' HH:mm"));
}

QString timeAgo(const QString &createdAt, const QDateTime &now)
{
    QDateTime at = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    if (!at.isValid())
        at = now;
    const qint64 seconds = at.secsTo(now);
    const qint64 days = seconds / 86400;
    // Seven full days still read "7 days ago"; the date takes over from the eighth.
    if (days > 7)
        return englishDate(at.toLocalTime(), QStringLiteral("MMM dd, yyyy"));
    if (days >= 1)
        return plural(days, "day");
    if (seconds >= 3600)
        return plural(seconds / 3600, "hour");
    if (seconds >= 60)
        return plural(seconds / 60, "minute");
    return QStringLiteral("Just now");
}

QStringList links(const QString &text)
{
    QStringList found;
    for (const QRegularExpressionMatch &match : linkPattern().globalMatch(text))
        found.append(match.captured());
    return found;
}

QString richText(const QString &text)
{
    QString html;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : linkPattern().globalMatch(text)) {
        // Escaping comes after matching, piece by piece, so the pattern sees the raw text and the
        // anchor tags stay intact.
        html += text.mid(from, match.capturedStart() - from).toHtmlEscaped();
        const QString link = match.captured();
        // The two-argument arg fills both places in one pass, so a "%2" inside the link is not
        // taken for a placeholder.
        html += QStringLiteral("<a href=\"%1\" style=\"color:#42A5F5; background-color:rgba(227,242,253,0.3); "
                               "font-weight:600; text-decoration:underline;\">%2</a>")
                        .arg(link.toHtmlEscaped(), link.toHtmlEscaped());
        from = match.capturedEnd();
    }
    html += text.mid(from).toHtmlEscaped();
    // Done last, since escaping would otherwise turn the added tags into visible text.
    return html.replace(u'\n', QStringLiteral("<br>"));
}

bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    // QUrl lower-cases the scheme while parsing, so "HTTPS" passes too.
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            && !url.host().isEmpty();
}

} // namespace MessageFormat
