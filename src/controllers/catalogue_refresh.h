#pragma once

// Asks the films, series and VJ controllers for their data, each by its own
// cache rules, for the moments that call for it: choosing their tab, the
// shell's preload and the application's resume. A controller that is not
// registered is skipped.
namespace CatalogueRefresh {

void fetchMovies();
void fetchSeries();
void fetchVJs();
// Films and series, each unless it is loading or refreshing already.
void preloadMoviesAndSeries();
// The shell's hooks: tabs 1 to 3 and the preload.
void installShellHooks();

} // namespace CatalogueRefresh
