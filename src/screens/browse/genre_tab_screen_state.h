#pragma once

#include "controllers/genre_catalogue_controller.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>


// The films or the series tab over its catalogue controller: the slideshow's
// featured titles, the genres with their titles, the pull-to-refresh and
// the load-more near the end of the list. One walk over the genres runs at
// a time: scroll events while it runs start nothing.
class GenreTabScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool films READ films WRITE setFilms NOTIFY controllerChanged)
    Q_PROPERTY(GenreCatalogueController *controller READ controller NOTIFY controllerChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY controllerChanged)
    Q_PROPERTY(QString rowPrefix READ rowPrefix NOTIFY controllerChanged)
    Q_PROPERTY(QString contentType READ contentType NOTIFY controllerChanged)
    Q_PROPERTY(bool walking READ walking NOTIFY walkingChanged)
public:
    // Scrolling this close to the end loads more of every genre.
    static constexpr qreal kLoadMoreDistance = 200;

    explicit GenreTabScreenState(QObject *parent = nullptr);

    bool films() const { return m_films; }
    void setFilms(bool films);
    GenreCatalogueController *controller() const { return m_controller; }
    QString headerTitle() const;
    QString rowPrefix() const;
    QString contentType() const;
    bool walking() const { return m_walking; }

    // "<n> Genres".
    Q_INVOKABLE static QString genresLabel(int count) { return QStringLiteral("%1 Genres").arg(count); }
    Q_INVOKABLE QVariantList titlesForGenre(const QString &genre) const;
    Q_INVOKABLE TitleListModel *modelForGenre(const QString &genre) const;
    Q_INVOKABLE void refresh();
    // The list's position: near its end, the next page of every genre.
    Q_INVOKABLE void scrolled(qreal offset, qreal maxExtent);

    // Walks the genres in order, loading the next page of each that is not
    // loading already, one after another.
    QCoro::Task<> loadMoreForVisibleGenres();

Q_SIGNALS:
    void controllerChanged();
    void walkingChanged();

private:
    void setWalking(bool walking);

    bool m_films = true;
    QPointer<GenreCatalogueController> m_controller;
    bool m_walking = false;
};
