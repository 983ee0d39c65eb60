/*
 * Sets up the shared genre catalogue for films: one constant holds the storage keys and page
 * limits, and the constructor hands it to the base class.
 */
#include "movies_controller.h"

namespace {

const GenreCatalogueController::Kind filmsKind {
    .films = true,
    .dataKey = "movies_data",
    .dataTimeKey = "movies_data_time",
    .genresKey = "movies_genres",
    .genresTimeKey = "movies_genres_time",
    .mapKey = "moviesByGenre",
    .firstPageLimit = 40,
    .morePageLimit = 30,
};

} // namespace

MoviesController::MoviesController(EdgeProvider *edge, KeyValueStore &store, const Clock &clock, QObject *parent)
    : GenreCatalogueController(filmsKind, edge, store, clock, parent)
{
}
