/*
 * Accepts a bare id by its length alone and otherwise tries patterns anchored only at the start,
 * so whatever follows the id in an address, such as a time parameter, is ignored.
 */
#include "trailer_video_id.h"

#include <QRegularExpression>

std::optional<QString> trailerVideoId(const QString &address)
{
    // Measured before trimming: an id with a space on each side has 13 characters, goes on to the
    // patterns and gets no id.
    if (address.size() == 11 && !address.contains(QLatin1String("://")))
        return address;
    // Tried in this order; the id is the first capture of the first that matches.
    static const QRegularExpression forms[] = {
        QRegularExpression(QStringLiteral(
                R"(^https://(?:www\.|m\.|music\.)?youtube\.com/watch\?(?:[^#]*&)?v=([A-Za-z0-9_-]{11}))")),
        QRegularExpression(QStringLiteral(R"(^https://(?:www\.|m\.)?youtube\.com/shorts/([A-Za-z0-9_-]{11}))")),
        QRegularExpression(QStringLiteral(
                R"(^https://(?:www\.|m\.)?(?:youtube\.com|youtube-nocookie\.com)/embed/([A-Za-z0-9_-]{11}))")),
        QRegularExpression(QStringLiteral(R"(^https://youtu\.be/([A-Za-z0-9_-]{11}))")),
    };
    const QString trimmed = address.trimmed();
    for (const QRegularExpression &form : forms) {
        const QRegularExpressionMatch match = form.match(trimmed);
        if (match.hasMatch())
            return match.captured(1);
    }
    return std::nullopt;
}
