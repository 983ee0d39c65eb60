#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What one row of the search results prints of a title.
class SearchResultTexts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // "title" cleaned for display; "Untitled" without one.
    Q_INVOKABLE static QString cleanTitle(const QVariantMap &item);
    // The chips of the first three genre entries: a JSON object's text or a
    // map gives its "name"; braces, brackets and double quotes are dropped,
    // and a leading "name:" too. Empty texts give no chip.
    Q_INVOKABLE static QStringList genreChips(const QVariant &genre);
    // The year of "date", or `today`'s year without one.
    static QString yearBadge(const QVariantMap &item, const QDate &today);
    Q_INVOKABLE static QString yearBadgeNow(const QVariantMap &item);
    // The "name" of "vj", else of "vjs"; empty when neither has one.
    Q_INVOKABLE static QString vjName(const QVariantMap &item);
    // "<title> - <VJ name>", with "Unknown VJ" for a title without one.
    Q_INVOKABLE static QString accessibleLabel(const QVariantMap &item);
    // A film has a "duration" that is not null.
    Q_INVOKABLE static bool isFilm(const QVariantMap &item);
    // "views" as the rating line shows it; empty without one.
    Q_INVOKABLE static QString ratingText(const QVariantMap &item);
    Q_INVOKABLE static QString viewsText(const QVariantMap &item);
};
