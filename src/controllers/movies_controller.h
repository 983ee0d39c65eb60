#pragma once

#include "genre_catalogue_controller.h"

#include "platform/registry_singleton.h"

// The films tab's catalogue: genres, the films of each genre (first page 40,
// further pages 30) and the featured films. Kept under "movies_data" and
// "movies_genres".
class MoviesController : public GenreCatalogueController
{
    Q_OBJECT
public:
    MoviesController(EdgeProvider *edge, KeyValueStore &store, const Clock &clock, QObject *parent = nullptr);

    QCoro::Task<> externalFetchMovies() { return fetchAndCache(); }
    QCoro::Task<> refreshMovies() { return refresh(); }
    QCoro::Task<> loadMoreMoviesForGenre(QString genre) { return loadMoreForGenre(std::move(genre)); }
    Q_INVOKABLE QVariantList getMoviesForGenre(const QString &genre) const { return titlesForGenre(genre); }
};

struct MoviesControllerSingleton
{
    Q_GADGET
    QML_FOREIGN(MoviesController)
    QML_NAMED_ELEMENT(MoviesController)
    QML_SINGLETON
public:
    static MoviesController *create(QQmlEngine *, QJSEngine *) { return registrySingleton<MoviesController>(); }
};
