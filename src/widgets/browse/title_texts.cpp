/*
 * Turns loosely typed maps into the strings and small maps that the views print. Values pass
 * mostly through present and text, which make a missing key and a null value look alike, so each
 * method only has to choose its fallback. No state is kept: apart from timeAgoNow, which reads the
 * clock, a result depends on the arguments alone.
 */
#include "title_texts.h"

#include "utils/constants.h"
#include "utils/genre_utils.h"


#include <algorithm>
#include <cmath>

namespace {

// A missing key gives an invalid variant and a stored null a null one; both count as absent, while
// 0 and false count as present.
bool present(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

QString text(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    return present(value) ? value.toString() : QString();
}

QString nameIn(const QVariantMap &item, const char *key)
{
    const QVariant value = item.value(QLatin1String(key));
    // Only a real map is searched, so a plain string or a list under this key gives an empty name.
    if (value.typeId() != QMetaType::QVariantMap)
        return {};
    return text(value.toMap(), "name");
}

// The year of a text that reads as a date ("2021-05-03", with or without a
// time); empty otherwise.
QString yearOf(const QString &date)
{
    const QString trimmed = date.trimmed();
    QDate day = QDateTime::fromString(trimmed, Qt::ISODateWithMs).date();
    // A text that does not read as a date with a time gets a second try as a bare date.
    if (!day.isValid())
        day = QDate::fromString(trimmed, Qt::ISODate);
    if (!day.isValid())
        return {};
    // Pads to four digits, so the year 987 prints as 0987.
    return QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0'));
}

QString number(const QVariantMap &entry, const char *key)
{
    const QString value = text(entry, key);
    return value.isEmpty() ? QStringLiteral("?") : value;
}

} // namespace

QString TitleTexts::caption(const QVariantMap &item, bool cleaned)
{
    QString caption = text(item, "name");
    if (caption.isEmpty())
        caption = text(item, "title");
    if (caption.isEmpty())
        return QStringLiteral("Untitled");
    return cleaned ? Constants::formatTitle(caption) : caption;
}

QString TitleTexts::vjName(const QVariantMap &item)
{
    return nameIn(item, "vj");
}

QString TitleTexts::anyVjName(const QVariantMap &item)
{
    const QString name = nameIn(item, "vj");
    return name.isEmpty() ? nameIn(item, "vjs") : name;
}

QString TitleTexts::cardBadge(const QVariantMap &item)
{
    // Tests the keys and not the names: a map without a name still earns the plain VJ badge below,
    // and only a title with neither key gets none.
    if (!present(item.value(QStringLiteral("vjs"))) && !present(item.value(QStringLiteral("vj"))))
        return {};
    QString name = nameIn(item, "vjs");
    if (name.isEmpty())
        name = nameIn(item, "vj");
    return name.isEmpty() ? QStringLiteral("VJ") : name;
}

bool TitleTexts::isFilm(const QVariantMap &item)
{
    return present(item.value(QStringLiteral("duration")));
}

QString TitleTexts::ratingText(const QVariantMap &item)
{
    const QString rating = text(item, "rating");
    return rating.isEmpty() ? QStringLiteral("--.--") : rating;
}

QString TitleTexts::bannerYear(const QVariantMap &item)
{
    QString date = text(item, "date");
    if (date.isEmpty())
        date = text(item, "air_date");
    if (date.isEmpty())
        return QStringLiteral("2024");
    return yearOf(date);
}

QVariantMap TitleTexts::slideshowYear(const QVariantMap &item)
{
    const QString year = text(item, "year");
    if (!year.isEmpty())
        return { { "shown", true }, { "text", year } };
    const QString released = text(item, "release_date");
    // The key decides whether the badge shows, so an unreadable release date still gives shown as
    // true, with an empty text.
    if (!present(item.value(QStringLiteral("release_date"))))
        return { { "shown", false }, { "text", QString() } };
    return { { "shown", true }, { "text", yearOf(released) } };
}

QVariantList TitleTexts::slideshowGenres(const QVariantMap &item)
{
    const QVariantList genres = item.value(QStringLiteral("genre")).toList();
    // Five genres give three names with bullets after the first two; a single genre gets no
    // bullet. A genre without a readable name keeps its place with an empty one.
    const qsizetype shown = std::min<qsizetype>(3, genres.size());
    QVariantList names;
    for (qsizetype i = 0; i < shown; ++i) {
        const QString name = GenreUtils::extractGenreName(genres[i]).value_or(QString());
        names.append(QVariantMap { { "name", name }, { "bullet", i < shown - 1 } });
    }
    return names;
}

bool TitleTexts::isSeriesEntry(const QVariantMap &entry)
{
    return text(entry, "content_type") == QLatin1String("series");
}

QString TitleTexts::entryPicture(const QVariantMap &entry)
{
    const QString episode = text(entry, "current_episode_thumbnail");
    // A series entry without an episode picture falls through to the poster, as other entries do.
    if (isSeriesEntry(entry) && !episode.isEmpty())
        return episode;
    return text(entry, "poster_url");
}

qreal TitleTexts::entryProgress(const QVariantMap &entry)
{
    // 45 becomes 0.45 and 150 is held at 1.0; a missing percentage reads as 0.
    return std::clamp(entry.value(QStringLiteral("progress_percentage")).toDouble() / 100.0, 0.0, 1.0);
}

QString TitleTexts::entryPercentText(const QVariantMap &entry)
{
    const double percentage = entry.value(QStringLiteral("progress_percentage")).toDouble();
    // Rounds down, so 99.9 prints as 99% and the text does not claim a finished title early.
    return QStringLiteral("%1% watched").arg(qint64(std::floor(percentage)));
}

QString TitleTexts::entryTitle(const QVariantMap &entry)
{
    const QString title = text(entry, "title");
    return title.isEmpty() ? QStringLiteral("Unknown") : title;
}

QString TitleTexts::entryVjLine(const QVariantMap &entry)
{
    if (!present(entry.value(QStringLiteral("vj_name"))))
        return {};
    return QStringLiteral("by ") + text(entry, "vj_name");
}

QString TitleTexts::entryEpisode(const QVariantMap &entry, bool longForm)
{
    const QString season = number(entry, "current_season_number");
    const QString episode = number(entry, "current_episode_number");
    // Both values go into one arg call, so a percent sign within the season cannot be taken for a
    // placeholder. Season 2 without an episode gives S2 E?.
    return longForm ? QStringLiteral("Season %1 • Episode %2").arg(season, episode)
                    : QStringLiteral("S%1 E%2").arg(season, episode);
}

QString TitleTexts::timeAgo(const QString &lastWatched, const QDateTime &now)
{
    const QDateTime then = QDateTime::fromString(lastWatched, Qt::ISODateWithMs);
    if (!then.isValid())
        return {};
    // The units are tried from the largest down and the division drops the remainder: 90000
    // seconds give 1d and 7199 give 1h. A time later than now gives a negative count, which ends
    // at Just now.
    const qint64 seconds = then.secsTo(now);
    if (seconds >= 86400)
        return QStringLiteral("%1d ago").arg(seconds / 86400);
    if (seconds >= 3600)
        return QStringLiteral("%1h ago").arg(seconds / 3600);
    if (seconds >= 60)
        return QStringLiteral("%1m ago").arg(seconds / 60);
    return QStringLiteral("Just now");
}

QString TitleTexts::timeAgoNow(const QString &lastWatched)
{
    return timeAgo(lastWatched, QDateTime::currentDateTime());
}
