/*
 * Puts one screen state over either the films or the series controller, chosen by setFilms, and
 * forwards the view's requests to it. Scrolling near the end starts a detached walk that awaits
 * one genre's next page after another, with m_walking keeping a second walk out. When no
 * controller is registered, lists come back empty and requests do nothing.
 */
#include "genre_tab_screen_state.h"

#include "controllers/movies_controller.h"
#include "controllers/series_controller.h"
#include "platform/detached_task.h"
#include "platform/registry.h"

GenreTabScreenState::GenreTabScreenState(QObject *parent)
    : QObject(parent)
    , m_controller(Registry::global().tryFind<MoviesController>())
{
}

void GenreTabScreenState::setFilms(bool films)
{
    if (films == m_films)
        return;
    m_films = films;
    if (films)
        m_controller = Registry::global().tryFind<MoviesController>();
    else
        m_controller = Registry::global().tryFind<SeriesController>();
    Q_EMIT controllerChanged();
}

QString GenreTabScreenState::headerTitle() const
{
    return m_films ? QStringLiteral("Movies") : QStringLiteral("TV Series");
}

QString GenreTabScreenState::rowPrefix() const
{
    return m_films ? QStringLiteral("movies_") : QStringLiteral("series_");
}

QString GenreTabScreenState::contentType() const
{
    return m_films ? QStringLiteral("movies") : QStringLiteral("series");
}

QVariantList GenreTabScreenState::titlesForGenre(const QString &genre) const
{
    return m_controller ? m_controller->titlesForGenre(genre) : QVariantList();
}

TitleListModel *GenreTabScreenState::modelForGenre(const QString &genre) const
{
    return m_controller ? m_controller->modelForGenre(genre) : nullptr;
}

void GenreTabScreenState::refresh()
{
    if (m_controller)
        m_controller->startRefresh();
}

void GenreTabScreenState::scrolled(qreal offset, qreal maxExtent)
{
    // With a maxExtent of 1000 and a distance of 200, offsets from 800 on start a walk.
    if (m_walking || !m_controller || offset < maxExtent - kLoadMoreDistance)
        return;
    startDetached(loadMoreForVisibleGenres(), QStringLiteral("more titles of every genre"));
}

void GenreTabScreenState::setWalking(bool walking)
{
    if (walking == m_walking)
        return;
    m_walking = walking;
    Q_EMIT walkingChanged();
}

QCoro::Task<> GenreTabScreenState::loadMoreForVisibleGenres()
{
    if (m_walking || !m_controller)
        co_return;
    // Set before the first co_await, so scroll events that arrive during the wait already see the
    // walk.
    setWalking(true);
    QPointer<GenreTabScreenState> self(this);
    // The walk keeps to the controller it began with, even if setFilms switches m_controller
    // meanwhile. Both pointers become null if their object is destroyed.
    QPointer<GenreCatalogueController> controller = m_controller;
    const QStringList genres = controller->genres();
    for (const QString &genre : genres) {
        // Tested on each round because either object may have gone during the previous genre's
        // wait.
        if (!controller || !self)
            break;
        if (controller->isLoadingMore(genre))
            continue;
        co_await controller->loadMoreForGenre(genre);
    }
    if (self)
        self->setWalking(false);
}
