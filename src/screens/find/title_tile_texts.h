#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the VJ cards and the VJ and filter tiles print of a title: catalogue
// rows name their poster and year under several keys, so each is read
// through its chain of keys.
class TitleTileTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // "thumbnail_medium", "cover", "backdrop", "poster_url", "thumbnail";
    // for a season row, then its series' own chain. Empty when none is set.
    Q_INVOKABLE static QString poster(const QVariantMap &item);
    // The year of "date" (year first), else "year"; empty when neither reads
    // as a year.
    Q_INVOKABLE static QString year(const QVariantMap &item);
    // A film is a title whose "content_type" is "movie".
    Q_INVOKABLE static bool isMovie(const QVariantMap &item);
    // "<contentCount> content • <moviesCount> movies • <seriesCount> series".
    Q_INVOKABLE static QString countsLine(const QVariantMap &channel);
    // The first letter of the name in upper case.
    Q_INVOKABLE static QString initial(const QString &name);
    // The VJ name of a filter result: the row's "vj", else its series'.
    Q_INVOKABLE static QString resultVjName(const QVariantMap &row);
};
