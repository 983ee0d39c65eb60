/*
 * Picks the texts of a title or channel tile out of a catalogue row. Poster and VJ name come from
 * the row itself first and then from its nested "series" map, and the year from "date" and then
 * "year". Missing maps read as empty ones, so the lookups chain without checks and end in an empty
 * string, or 0 for a count.
 */
#include "title_tile_texts.h"

#include "controllers/title_list_model.h"

#include <QDate>
#include <QRegularExpression>

QString TitleTileTexts::poster(const QVariantMap &item)
{
    const QString own = TitleListModel::posterOf(item);
    if (!own.isEmpty())
        return own;
    return TitleListModel::posterOf(item.value(QStringLiteral("series")).toMap());
}

QString TitleTileTexts::year(const QVariantMap &item)
{
    // The four digits must be followed by a hyphen, white space or the end: "2024-05-01" gives
    // 2024, while "20240501" does not match and falls through to "year".
    static const QRegularExpression leadingYear(QStringLiteral("^\\s*(\\d{4})(?:-|$|\\s)"));
    const QString date = item.value(QStringLiteral("date")).toString();
    const QRegularExpressionMatch fromDate = leadingYear.match(date);
    if (fromDate.hasMatch())
        return fromDate.captured(1);
    const QVariant year = item.value(QStringLiteral("year"));
    bool isNumber = false;
    // Going through text accepts both the number 2024 and the string " 2024 ". Text that is not a
    // whole number, 0 and negative values give no year.
    const int value = year.toString().trimmed().toInt(&isNumber);
    return isNumber && value > 0 ? QString::number(value) : QString();
}

bool TitleTileTexts::isMovie(const QVariantMap &item)
{
    return item.value(QStringLiteral("content_type")).toString() == QLatin1String("movie");
}

QString TitleTileTexts::countsLine(const QVariantMap &channel)
{
    return QStringLiteral("%1 content • %2 movies • %3 series")
            .arg(channel.value(QStringLiteral("contentCount")).toInt())
            .arg(channel.value(QStringLiteral("moviesCount")).toInt())
            .arg(channel.value(QStringLiteral("seriesCount")).toInt());
}

QString TitleTileTexts::initial(const QString &name)
{
    return name.left(1).toUpper();
}

QString TitleTileTexts::resultVjName(const QVariantMap &row)
{
    const QString own = row.value(QStringLiteral("vj")).toMap().value(QStringLiteral("name")).toString();
    if (!own.isEmpty())
        return own;
    return row.value(QStringLiteral("series")).toMap().value(QStringLiteral("vj")).toMap()
            .value(QStringLiteral("name")).toString();
}
