/*
 * Reads single fields out of loosely typed catalogue maps and builds sorting, filtering and paging
 * of title lists on those readers. Both sorts rest on createdAt and the genre test on genreNames,
 * so a change in what these accept changes which titles are listed and where.
 */
#include "content_records.h"

#include "utils/genre_utils.h"

#include <algorithm>

QString ContentRecords::idText(const QVariantMap &item)
{
    const QVariant id = item.value(QStringLiteral("id"));
    return id.isNull() ? QString() : id.toString();
}

std::optional<QDateTime> ContentRecords::createdAt(const QVariantMap &item)
{
    const QVariant value = item.value(QStringLiteral("created_at"));
    // A value that already is a date-time is taken as it stands; text is parsed below, and other
    // types have no time.
    if (value.typeId() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

void ContentRecords::sortNewestFirst(QVariantList &items, const QDateTime &unreadable)
{
    // Each time is parsed once here, not again at every comparison.
    QList<std::pair<QDateTime, QVariant>> keyed;
    keyed.reserve(items.size());
    for (const QVariant &item : std::as_const(items))
        keyed.append({ createdAt(item.toMap()).value_or(unreadable), item });
    // The strict ">" together with the stable sort is what keeps ties in their order; ">=" would
    // not be a valid ordering.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    items.clear();
    for (const auto &[time, item] : std::as_const(keyed))
        items.append(item);
}

QVariantList ContentRecords::datedNewestFirst(const QVariantList &items)
{
    QVariantList dated;
    for (const QVariant &item : items) {
        if (createdAt(item.toMap()))
            dated.append(item);
    }
    // Every title left has a time, so the empty fallback is not used.
    sortNewestFirst(dated, {});
    return dated;
}

std::optional<QStringList> ContentRecords::genreNames(const QVariantMap &item)
{
    const QVariant genre = item.value(QStringLiteral("genre"));
    // Missing genres are a known "no genres"; a value of the wrong type below is "unreadable".
    // hasGenre answers false for both.
    if (!genre.isValid() || genre.isNull())
        return QStringList();
    if (genre.typeId() != QMetaType::QVariantList && genre.typeId() != QMetaType::QStringList)
        return std::nullopt;
    return GenreUtils::extractGenreNames(genre.toList());
}

bool ContentRecords::hasGenre(const QVariantMap &item, const QString &genre)
{
    const std::optional<QStringList> names = genreNames(item);
    return names && names->contains(genre);
}

QVariantList ContentRecords::pageOf(const QVariantList &items, int page, int size)
{
    if (page < 1 || size < 1)
        return {};
    // Widened before multiplying, so that a large page number does not overflow int. Page 3 of 45
    // titles at size 20 starts at 40 and holds the last 5.
    const qsizetype start = (qsizetype(page) - 1) * size;
    if (start >= items.size())
        return {};
    return items.mid(start, size);
}

QVariantList ContentRecords::withContentType(const QVariantList &items, const QString &contentType)
{
    QVariantList typed;
    typed.reserve(items.size());
    for (const QVariant &item : items) {
        QVariantMap copy = item.toMap();
        copy.insert(QStringLiteral("content_type"), contentType);
        typed.append(copy);
    }
    return typed;
}

qint64 ContentRecords::count(const QVariantMap &row, const QString &column)
{
    bool ok = false;
    // Text that holds a whole number converts too, so "12" counts as 12.
    const qint64 value = row.value(column).toLongLong(&ok);
    return ok ? value : 0;
}
