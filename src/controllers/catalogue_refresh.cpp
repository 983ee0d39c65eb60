/*
 * Starts catalogue fetches as detached tasks, so callers such as the shell's tab hooks return
 * without waiting. Controllers are looked up in the registry on every call and none is kept here.
 */
#include "catalogue_refresh.h"

#include "movies_controller.h"
#include "series_controller.h"
#include "vjs_controller.h"

#include "platform/registry.h"
#include "screens/wrapper_state.h"
#include "platform/detached_task.h"

namespace CatalogueRefresh {

void fetchMovies()
{
    if (MoviesController *movies = Registry::global().tryFind<MoviesController>())
        startDetached(movies->externalFetchMovies(), QStringLiteral("films catalogue"));
}

void fetchSeries()
{
    if (SeriesController *series = Registry::global().tryFind<SeriesController>())
        startDetached(series->externalFetchSeries(), QStringLiteral("series catalogue"));
}

void fetchVJs()
{
    if (VJsController *vjs = Registry::global().tryFind<VJsController>())
        startDetached(vjs->externalFetchVJs(), QStringLiteral("VJ channels"));
}

void preloadMoviesAndSeries()
{
    MoviesController *movies = Registry::global().tryFind<MoviesController>();
    SeriesController *series = Registry::global().tryFind<SeriesController>();
    // Nothing is fetched unless both controllers are registered; one alone is not preloaded.
    if (!movies || !series)
        return;
    if (!movies->isAnyRefreshInProgress())
        startDetached(movies->externalFetchMovies(), QStringLiteral("films catalogue"));
    if (!series->isAnyRefreshInProgress())
        startDetached(series->externalFetchSeries(), QStringLiteral("series catalogue"));
}

// Passes the functions themselves, not controllers, so the hooks may be installed before any
// controller exists. A tab hook has no check for a refresh under way, unlike the preload.
void installShellHooks()
{
    WrapperState::setTabRefresh(1, fetchMovies);
    WrapperState::setTabRefresh(2, fetchSeries);
    WrapperState::setTabRefresh(3, fetchVJs);
    WrapperState::setPreload(preloadMoviesAndSeries);
}

} // namespace CatalogueRefresh
