#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Texts the chat, the channel and the notification feed derive from their rows.
namespace MessageFormat {

// A chat message's time label: "HH:mm" within a day, "Yesterday HH:mm", a
// short weekday within a week (or any time a day or more ahead), else
// "M/d/yy HH:mm"; empty for a missing or unreadable time.
QString chatTime(const QString &createdAt, const QDateTime &now);

// A voice note's length as "mm:ss" (minutes grow past two digits).
QString voiceDuration(qint64 seconds);

// A channel post's date, "MMM dd, yyyy at HH:mm", in the zone the text carries
// (UTC for a zone designator or offset, as written without one); `now` when
// missing or unreadable.
QString channelDate(const QString &createdAt, const QDateTime &now);

// A notice's age: "Just now", "<n> minute(s) ago", "<n> hour(s) ago",
// "<n> day(s) ago", or "MMM dd, yyyy" beyond seven days.
QString timeAgo(const QString &createdAt, const QDateTime &now);

// The runs of a text that are links: "http://" or "https://" in lower case up
// to the next whitespace.
QStringList links(const QString &text);

// The text as rich text for a Text item: plain runs escaped, links as anchors
// in the message link style (blue 400 on blue 50 at 30 %, semibold,
// underlined).
QString richText(const QString &text);

// Only http(s) addresses with a host are opened.
bool isWebAddress(const QString &address);

} // namespace MessageFormat
