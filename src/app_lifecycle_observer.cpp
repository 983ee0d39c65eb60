#include "app_lifecycle_observer.h"

#include "controllers/catalogue_refresh.h"
#include "services/update_service.h"

AppWithLifecycleObserverState::AppWithLifecycleObserverState(QObject *parent)
    : QObject(parent)
{
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
            &AppWithLifecycleObserverState::didChangeAppLifecycleState);
}

AppWithLifecycleObserverState::~AppWithLifecycleObserverState()
{
    UpdateService::instance().dispose();
}

void AppWithLifecycleObserverState::didChangeAppLifecycleState(AppLifecycle::State state)
{
    if (state != AppLifecycle::Resumed)
        return;
    UpdateService::instance().checkForUpdates();
    refreshCachesOnAppResume();
}

void AppWithLifecycleObserverState::refreshCachesOnAppResume()
{
    // Each controller decides by its own cache rules what to fetch; one
    // that fails leaves the others to run.
    for (void (*step)() : { CatalogueRefresh::fetchMovies, CatalogueRefresh::fetchSeries,
                            CatalogueRefresh::fetchVJs }) {
        try {
            step();
        } catch (...) {
        }
    }
}
