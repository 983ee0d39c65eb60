#pragma once

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the cards, banners and strips print of a title (a ContentItem map) or
// of a continue-watching entry. Missing keys give the fallbacks the views
// show; nothing here reads the network.
class TitleTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // "name", else "title", else "Untitled"; cleaned for the row cards.
    Q_INVOKABLE static QString caption(const QVariantMap &item, bool cleaned = false);
    // The "name" of the "vj" map; empty when there is none.
    Q_INVOKABLE static QString vjName(const QVariantMap &item);
    // The "name" of "vj", else of "vjs"; empty when there is none.
    Q_INVOKABLE static QString anyVjName(const QVariantMap &item);
    // The poster card's badge: the "name" of "vjs", else of "vj", else "VJ";
    // empty when the title has neither map.
    Q_INVOKABLE static QString cardBadge(const QVariantMap &item);
    // A film has a "duration" that is not null; anything else is a series.
    Q_INVOKABLE static bool isFilm(const QVariantMap &item);
    // "rating" as text, "--.--" without one.
    Q_INVOKABLE static QString ratingText(const QVariantMap &item);

    // The home banner's year: of "date", else of "air_date", else 2024; empty
    // when the text given is not a date.
    Q_INVOKABLE static QString bannerYear(const QVariantMap &item);
    // The slideshow's year badge: {shown, text} from "year", else from
    // "release_date" (empty when it is not a date).
    Q_INVOKABLE static QVariantMap slideshowYear(const QVariantMap &item);
    // The first three genre names, each {name, bullet}: every shown name but
    // the last is followed by a bullet.
    Q_INVOKABLE static QVariantList slideshowGenres(const QVariantMap &item);

    // A continue-watching entry.
    Q_INVOKABLE static bool isSeriesEntry(const QVariantMap &entry);
    Q_INVOKABLE static QString entryPicture(const QVariantMap &entry);
    Q_INVOKABLE static qreal entryProgress(const QVariantMap &entry);
    Q_INVOKABLE static QString entryPercentText(const QVariantMap &entry);
    Q_INVOKABLE static QString entryTitle(const QVariantMap &entry);
    Q_INVOKABLE static QString entryVjLine(const QVariantMap &entry);
    // "S1 E2" (short) or "Season 1 • Episode 2", "?" for a missing number.
    Q_INVOKABLE static QString entryEpisode(const QVariantMap &entry, bool longForm);
    // How long ago "last_watched" was, in whole units; empty when it does not
    // read as a date and time.
    Q_INVOKABLE static QString timeAgo(const QString &lastWatched, const QDateTime &now);
    Q_INVOKABLE static QString timeAgoNow(const QString &lastWatched);
};
