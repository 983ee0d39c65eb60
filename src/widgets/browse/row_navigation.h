#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Where a titled row's "more" leads: the whole-row screen of its home row or
// genre, or, for a row without an id, the grid of the titles it holds.
class RowNavigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // "/movie-row/<title>" or "/series-row/<title>" for a genre row of films
    // or series, else "/home-row/<id>", each part encoded as a URI component,
    // followed by the query "?title=...&id=..." (spaces as "+").
    Q_INVOKABLE static QString moreRoute(const QString &title, const QString &id, const QString &contentType);
    // Opens the row's screen, unless it is the route on show; a row without
    // an id (or whose screen cannot be opened) opens the grid of `items`.
    Q_INVOKABLE static void openMore(const QString &title, const QString &id, const QString &contentType,
                                     const QVariantList &items);
    // The details of a title, unless they are on show.
    Q_INVOKABLE static void openDetails(const QVariantMap &item);
    // The details of a slide's title; for a title without id, an error
    // snack bar.
    Q_INVOKABLE static void openSlide(const QVariantMap &item);
    // The same, in place of the details on show (related titles).
    Q_INVOKABLE static void replaceDetails(const QVariantMap &item);
    // "/movie-details/<id>", the empty text for a title without id.
    Q_INVOKABLE static QString detailsRoute(const QVariantMap &item);
};
