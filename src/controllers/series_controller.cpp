/*
 * Sets up the shared genre catalogue for series: films off, its own key names, and limits of 20
 * for the first page and for further ones.
 */
#include "series_controller.h"

namespace {

const GenreCatalogueController::Kind seriesKind {
    .films = false,
    .dataKey = "series_data",
    .dataTimeKey = "series_data_time",
    .genresKey = "series_genres",
    .genresTimeKey = "series_genres_time",
    .mapKey = "seriesByGenre",
    .firstPageLimit = 20,
    .morePageLimit = 20,
};

} // namespace

SeriesController::SeriesController(EdgeProvider *edge, KeyValueStore &store, const Clock &clock, QObject *parent)
    : GenreCatalogueController(seriesKind, edge, store, clock, parent)
{
}
