/*
 * Turns one search row, a loosely typed map, into the strings its tile prints. The functions keep
 * no state and read their keys from the map or value passed in. A genre entry goes through two
 * steps: entryText() finds its text, then cleaned() strips leftover JSON punctuation. The other
 * texts come from single keys, with present() separating a missing value from an empty one.
 */
#include "search_result_texts.h"

#include "utils/constants.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// An absent key reads as an invalid QVariant and a JSON null as a null one, so both count as
// missing. An empty string or 0 still counts as present.
bool present(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

QString written(const QVariant &value)
{
    // QVariant::toString() gives an empty string for a map or a list, so these are written as
    // compact JSON instead.
    if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList)
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    return value.toString();
}

QString entryText(const QVariant &entry)
{
    if (entry.typeId() == QMetaType::QString) {
        const QString trimmed = entry.toString().trimmed();
        if (trimmed.startsWith(QLatin1Char('{')) && trimmed.endsWith(QLatin1Char('}'))) {
            // Text such as {"name":"Drama"} gives Drama here. Text such as {name: Drama} is not
            // valid JSON, so it is returned whole and cleaned() reduces it to Drama.
            const QJsonDocument decoded = QJsonDocument::fromJson(trimmed.toUtf8());
            const QJsonValue name = decoded.object().value(QStringLiteral("name"));
            if (decoded.isObject() && !name.isUndefined() && !name.isNull())
                return name.toVariant().toString();
        }
        return trimmed;
    }
    if (entry.typeId() == QMetaType::QVariantMap) {
        const QVariant name = entry.toMap().value(QStringLiteral("name"));
        return present(name) ? name.toString() : written(entry);
    }
    return written(entry);
}

QString cleaned(QString text)
{
    // The quotes have to go before the prefix test: "name": "Drama" starts with name: only once
    // they are removed. The 5 below is the length of that prefix.
    for (const QChar c : { u'{', u'}', u'"', u'[', u']' })
        text.remove(c);
    text = text.trimmed();
    if (text.startsWith(QLatin1String("name:")))
        text = text.mid(5).trimmed();
    return text;
}

} // namespace

QString SearchResultTexts::cleanTitle(const QVariantMap &item)
{
    const QString title = item.value(QStringLiteral("title")).toString();
    return title.isEmpty() ? QStringLiteral("Untitled") : Constants::formatTitle(title);
}

QStringList SearchResultTexts::genreChips(const QVariant &genre)
{
    QStringList chips;
    const QVariantList entries = genre.toList();
    // The cut to three comes before the empty texts are dropped, so a fourth entry never replaces
    // an empty one.
    for (const QVariant &entry : entries.mid(0, 3)) {
        const QString text = cleaned(entryText(entry));
        if (!text.isEmpty())
            chips.append(text);
    }
    return chips;
}

QString SearchResultTexts::yearBadge(const QVariantMap &item, const QDate &today)
{
    const QVariant date = item.value(QStringLiteral("date"));
    if (!present(date) || date.toString().isEmpty())
        return QString::number(today.year());
    // Ten characters keep the date part: "2024-05-01T10:00:00Z" is parsed as "2024-05-01". A bare
    // "2024" does not parse as a date, and its first four characters are shown instead.
    const QDate parsed = QDate::fromString(date.toString().left(10), Qt::ISODate);
    return parsed.isValid() ? QString::number(parsed.year()) : date.toString().left(4);
}

QString SearchResultTexts::yearBadgeNow(const QVariantMap &item)
{
    return yearBadge(item, QDate::currentDate());
}

QString SearchResultTexts::vjName(const QVariantMap &item)
{
    for (const char *key : { "vj", "vjs" }) {
        // A value that is not a map reads as an empty map, so the loop moves on to the next key.
        const QString name = item.value(QLatin1String(key)).toMap().value(QStringLiteral("name")).toString();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString SearchResultTexts::accessibleLabel(const QVariantMap &item)
{
    const QString vj = vjName(item);
    // The two-argument arg() fills both places in one pass, so a "%2" inside a title is left as it
    // is.
    return QStringLiteral("%1 - %2").arg(item.value(QStringLiteral("title")).toString(),
                                         vj.isEmpty() ? QStringLiteral("Unknown VJ") : vj);
}

bool SearchResultTexts::isFilm(const QVariantMap &item)
{
    return present(item.value(QStringLiteral("duration")));
}

QString SearchResultTexts::ratingText(const QVariantMap &item)
{
    const QVariant rating = item.value(QStringLiteral("rating"));
    return present(rating) ? rating.toString() : QString();
}

QString SearchResultTexts::viewsText(const QVariantMap &item)
{
    const QVariant views = item.value(QStringLiteral("views"));
    // A count of 0 is present and shows as "0 views"; only a missing or null count gives no text.
    return present(views) ? QStringLiteral("%1 views").arg(views.toString()) : QString();
}
