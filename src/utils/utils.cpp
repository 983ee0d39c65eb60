/*
 * Turns a number of seconds into a short text of days, hours and minutes.
 */
#include "utils.h"

#include <QStringList>

QString Utils::formatDuration(qint64 seconds)
{
    constexpr qint64 secondsPerDay = 86400;
    if (seconds == 0)
        return QStringLiteral("0");

    const qint64 days = seconds / secondsPerDay; // C++ division truncates toward zero
    qint64 rest = seconds - days * secondsPerDay;
    // Negative input leaves a negative rest: -60 has 0 days and rest -60, which becomes 86340 and
    // reads "23h 59m".
    if (rest < 0)
        rest += secondsPerDay;
    const qint64 hours = rest / 3600;
    const qint64 minutes = (rest - hours * 3600) / 60;

    QStringList parts;
    if (days > 0)
        parts << QStringLiteral("%1d").arg(days);
    if (hours > 0)
        parts << QStringLiteral("%1h").arg(hours);
    if (minutes > 0 || (days == 0 && hours == 0))
        parts << QStringLiteral("%1m").arg(minutes);
    return parts.join(u' ');
}
