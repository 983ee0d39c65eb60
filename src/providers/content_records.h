#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Tolerant readers of catalogue records (titles, seasons, episodes), which
// travel as the string-keyed maps the back end delivers.
class ContentRecords
{
public:
    ContentRecords() = delete;

    // "id" as text; "" when missing.
    static QString idText(const QVariantMap &item);

    // "created_at" read as an ISO-8601 date-time; none when it is missing or
    // not a date-time.
    static std::optional<QDateTime> createdAt(const QVariantMap &item);

    // Newest "created_at" first; ties keep their order; a title without a
    // readable time counts as created at `unreadable`.
    static void sortNewestFirst(QVariantList &items, const QDateTime &unreadable);

    // The titles with a readable "created_at", newest first; the others are
    // left out.
    static QVariantList datedNewestFirst(const QVariantList &items);

    // The genre names of "genre" (see GenreUtils): empty when "genre" is
    // missing or null, none when it is something other than a list.
    static std::optional<QStringList> genreNames(const QVariantMap &item);

    // Whether the title's genre names hold the genre exactly; false for a
    // title whose "genre" is not a list.
    static bool hasGenre(const QVariantMap &item, const QString &genre);

    // Titles (page - 1) * size up to page * size - 1; none past the end.
    static QVariantList pageOf(const QVariantList &items, int page, int size);

    // Copies of the titles with "content_type" set.
    static QVariantList withContentType(const QVariantList &items, const QString &contentType);

    // A whole-number column such as "views": 0 when missing, null or not a number.
    static qint64 count(const QVariantMap &row, const QString &column);
};
