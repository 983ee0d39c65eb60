/*
 * Turns loosely typed back-end records into the texts, numbers and lists that the details views
 * show. The functions keep no state: each takes a record and returns a value, with a fallback when
 * a field is missing or has the wrong type. Most go through a few shared readers: present() and
 * text() for optional fields, wholeNumber() for integers, numberText() for ratings and years, and
 * dateOf() for dates.
 */
#include "detail_records.h"

#include "services/movie_service.h"
#include "utils/utils.h"

#include <QDate>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace DetailRecords {

namespace {

// A missing key gives an invalid variant and a JSON null a null one; both count as absent. An
// empty text counts as present.
bool present(const QVariantMap &record, const char *key)
{
    const QVariant value = record.value(QLatin1String(key));
    return value.isValid() && !value.isNull();
}

QString text(const QVariantMap &record, const char *key)
{
    return present(record, key) ? record.value(QLatin1String(key)).toString() : QString();
}

// The text form of a number as the back end sends it: 7.0 stays "7.0"; a
// whole number too large for 64 bits keeps the exponent form ("4e+51").
QString numberText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        constexpr double kLargestWhole = 9.2e18; // below 2^63
        // The bound comes first because converting a double outside the 64-bit range to qint64 is
        // undefined. So 7.0 becomes "7.0" here, while 4e51 falls through to the next return.
        if (std::abs(number) <= kLargestWhole && number == std::trunc(number))
            return QString::number(qint64(number)) + QStringLiteral(".0");
        // Uses the default six significant digits: 7.25 stays "7.25" and 8.1234567 becomes
        // "8.12346".
        return QString::number(number);
    }
    return value.toString();
}

std::optional<QDate> dateOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The first ten characters hold the date of a full time stamp: "2023-05-14T08:00:00Z" is cut
    // to "2023-05-14". The whole text is tried when that part is no date.
    QDate date = QDate::fromString(trimmed.left(10), Qt::ISODate);
    if (!date.isValid())
        date = QDateTime::fromString(trimmed, Qt::ISODate).date();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Gives "" when the key holds anything but an object, so callers can move on to their next choice.
QString nestedName(const QVariantMap &record, const char *key)
{
    const QVariant inner = record.value(QLatin1String(key));
    if (inner.typeId() != QMetaType::QVariantMap)
        return {};
    return text(inner.toMap(), "name");
}

} // namespace

QStringList genreNames(const QVariantMap &record)
{
    QStringList names;
    for (const QVariant &entry : record.value(QStringLiteral("genre")).toList()) {
        // Entries are expected as JSON texts: {"name":"Drama"} gives "Drama", while a bare Drama
        // does not parse as an object and is skipped. An entry that is already a map is skipped
        // here.
        if (entry.typeId() != QMetaType::QString)
            continue;
        const QJsonDocument decoded = QJsonDocument::fromJson(entry.toString().toUtf8());
        if (!decoded.isObject())
            continue;
        const QJsonValue name = decoded.object().value(QStringLiteral("name"));
        if (name.isString())
            names.append(name.toString());
    }
    return names;
}

std::optional<qint64> wholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::QString: {
        bool ok = false;
        // The whole trimmed text must be a number: " 12 " gives 12, "12.5" gives none.
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return number;
        return std::nullopt;
    }
    // Reals end up here even when they are whole, so 90.0 gives none.
    default:
        return std::nullopt;
    }
}

// A missing duration and an unreadable one differ: a series without the field reads "Series", but
// one with the text "long" reads "N/A".
QString durationText(const QVariantMap &record)
{
    if (!present(record, "duration"))
        return MovieService::isMovie(record) ? QStringLiteral("N/A") : QStringLiteral("Series");
    const std::optional<qint64> seconds = wholeNumber(record.value(QStringLiteral("duration")));
    return seconds ? Utils::formatDuration(*seconds) : QStringLiteral("N/A");
}

int seasonNumber(const QVariantMap &season, int position)
{
    const std::optional<qint64> stored = wholeNumber(season.value(QStringLiteral("season_number")));
    // Tests whether a number was found, not whether it is above zero, so a stored season 0 stays
    // 0. The position counts from zero: the first season without a number becomes 1.
    return stored ? int(*stored) : position + 1;
}

QVariantList publishedEpisodes(const QVariantMap &season)
{
    QVariantList shown;
    for (const QVariant &episode : season.value(QStringLiteral("episodes")).toList()) {
        const QVariant published = episode.toMap().value(QStringLiteral("published"));
        // The flag must be a real boolean; a 1 or the text "true" leaves the episode out.
        if (published.typeId() == QMetaType::Bool && published.toBool())
            shown.append(episode);
    }
    return shown;
}

QString episodeNumberText(const QVariantMap &episode)
{
    const qint64 order = wholeNumber(episode.value(QStringLiteral("order"))).value_or(0);
    // 7 gives "07" and 12 gives "12". The lower bound keeps a negative order such as -3 from
    // becoming "0-3".
    return order < 10 && order >= 0 ? QStringLiteral("0%1").arg(order) : QString::number(order);
}

// An empty name counts as none, so it falls through to the next source as a missing one does.
QString vjName(const QVariantMap &series)
{
    QString name = nestedName(series, "vj");
    if (name.isEmpty())
        name = nestedName(series, "vjs");
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString episodeStill(const QVariantMap &episode, const QVariantMap &series, const QString &imageBase)
{
    const QString still = text(episode, "thumbnail_medium");
    if (!still.isEmpty())
        return imageBase + QStringLiteral("/t/p/original/") + still;
    // The poster is returned as stored, without the image base.
    return text(series, "poster_url");
}

QVariantList castMembers(const QVariant &value)
{
    // Both forms end up in this one variant: a JSON text is decoded into it first, then the same
    // type check and filter apply. Entries that are not objects are dropped and the order is kept.
    QVariant list = value;
    if (value.typeId() == QMetaType::QString) {
        const QJsonDocument decoded = QJsonDocument::fromJson(value.toString().toUtf8());
        if (!decoded.isArray())
            return {};
        list = decoded.toVariant();
    }
    if (list.typeId() != QMetaType::QVariantList)
        return {};
    QVariantList members;
    for (const QVariant &member : list.toList()) {
        if (member.typeId() == QMetaType::QVariantMap)
            members.append(member);
    }
    return members;
}

// A member with just a "character" shows it as both name and role, since castRole() reads the same
// field first.
QString castName(const QVariantMap &member)
{
    QString name = text(member, "name");
    if (name.isEmpty())
        name = text(member, "character");
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString castRole(const QVariantMap &member)
{
    const QString character = text(member, "character");
    return character.isEmpty() ? text(member, "role") : character;
}

QString castPhoto(const QVariantMap &member, const QString &size, const QString &imageBase)
{
    QString photo;
    // The first key with a non-empty text wins, in this order.
    for (const char *key : { "profile_path", "image", "photo" }) {
        photo = text(member, key);
        if (!photo.isEmpty())
            break;
    }
    if (photo.isEmpty())
        return {};
    if (photo.startsWith(QLatin1String("http")))
        return photo;
    // No separator is added, so the stored text must bring its own slash: "/t/p/w185" and "/a.jpg"
    // give "/t/p/w185/a.jpg" after the base.
    return imageBase + size + photo;
}

QString filmographyYear(const QVariantMap &title)
{
    for (const char *key : { "date", "release_date" }) {
        const QString value = text(title, key);
        // Cuts the text without checking that it is a date: "2019-07-04" gives "2019", and a text
        // without a dash comes back whole.
        if (!value.isEmpty())
            return value.section(QLatin1Char('-'), 0, 0);
    }
    return {};
}

bool filmographyIsSeries(const QVariantMap &title)
{
    // Once "content_type" is present it decides alone: a "movie" with a "seasons" list is not a
    // series.
    if (present(title, "content_type"))
        return text(title, "content_type") == QLatin1String("series");
    return present(title, "seasons");
}

// Compares the ids as variants and keeps the remaining titles in the order delivered.
QVariantList otherTitles(const QVariantList &titles, const QVariantMap &openTitle)
{
    const QVariant openId = openTitle.value(QStringLiteral("id"));
    QVariantList others;
    for (const QVariant &title : titles) {
        const QVariantMap map = title.toMap();
        if (map.value(QStringLiteral("id")) != openId)
            others.append(map);
    }
    return others;
}

// A stored "year" is shown in its own number form and is not checked; the date is parsed when
// there is no "year".
QString quickYear(const QVariantMap &record)
{
    if (present(record, "year"))
        return numberText(record.value(QStringLiteral("year")));
    if (const std::optional<QDate> date = dateOf(text(record, "release_date")))
        return QString::number(date->year());
    return {};
}

QString quickRuntime(const QVariantMap &record)
{
    // This test must precede wholeNumber(), which would accept the text "95" as a number.
    const QVariant runtime = record.value(QStringLiteral("runtime"));
    if (runtime.typeId() == QMetaType::QString)
        return {}; // a text is not a whole number of minutes
    const std::optional<qint64> minutes = wholeNumber(runtime);
    return minutes ? QString::number(*minutes) + QStringLiteral(" min") : QString();
}

QString quickRating(const QVariantMap &record)
{
    if (present(record, "rating"))
        return numberText(record.value(QStringLiteral("rating")));
    if (present(record, "vote_average"))
        return numberText(record.value(QStringLiteral("vote_average")));
    return {};
}

QString statsRating(const QVariantMap &record)
{
    return present(record, "rating") ? numberText(record.value(QStringLiteral("rating"))) : QStringLiteral("7.1");
}

QString statsYear(const QVariantMap &record)
{
    if (const std::optional<QDate> date = dateOf(text(record, "date")))
        return QStringLiteral("%1").arg(date->year(), 4, 10, QLatin1Char('0'));
    return QStringLiteral("2024");
}

QString continueCaption(const QVariantMap &entry)
{
    const bool series = entry.value(QStringLiteral("content_type")).toString() == QLatin1String("series");
    const std::optional<qint64> season = wholeNumber(entry.value(QStringLiteral("current_season_number")));
    const std::optional<qint64> episode = wholeNumber(entry.value(QStringLiteral("current_episode_number")));
    // The numbers are tested for presence, not for being above zero, so season 0 with episode 3
    // gives "Continue S0 E3".
    if (series && season && episode)
        return QStringLiteral("Continue S%1 E%2").arg(*season).arg(*episode);
    return QStringLiteral("Continue watching");
}

} // namespace DetailRecords
