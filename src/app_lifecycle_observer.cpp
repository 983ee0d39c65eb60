/*
 * Reacts to the application coming back to the foreground and shuts down shared services at the
 * end. A resume first starts the update check without waiting for it, then requests the catalogue
 * data step by step, with failures kept apart by runStep().
 */
#include "app_lifecycle_observer.h"

#include "controllers/catalogue_refresh.h"
#include "controllers/home_controller.h"
#include "platform/detached_task.h"
#include "platform/registry.h"
#include "services/deep_link_service.h"
#include "services/notification_service.h"
#include "services/update_service.h"

#include <QLoggingCategory>

#include <exception>
#include <functional>

namespace {

Q_LOGGING_CATEGORY(lcResume, "rudaviz.resume")

// Each refresh runs on its own: one that throws is reported and the others
// still run.
void runStep(const char *name, const std::function<void()> &step)
{
    // Catches what derives from std::exception; anything else thrown would still leave the
    // function and skip the later steps.
    try {
        step();
    } catch (const std::exception &error) {
        qCWarning(lcResume) << name << "refresh failed:" << error.what();
    }
}

} // namespace

AppWithLifecycleObserverState::AppWithLifecycleObserverState(AppLifecycle &lifecycle,
                                                             UpdateService &updates, QObject *parent)
    : QObject(parent)
    , m_updates(updates)
{
    connect(&lifecycle, &AppLifecycle::stateChanged, this,
            &AppWithLifecycleObserverState::didChangeAppLifecycleState);
}

AppWithLifecycleObserverState::~AppWithLifecycleObserverState()
{
    // The update service is held by reference, so it is stopped here but not deleted.
    m_updates.dispose();
    DeepLinkService::dispose();
    NotificationService::dispose();
}

void AppWithLifecycleObserverState::didChangeAppLifecycleState(AppLifecycle::State state)
{
    // Other state changes are ignored.
    if (state != AppLifecycle::Resumed)
        return;
    startDetached(m_updates.checkForUpdates(),
                  QStringLiteral("The update check on resume"));
    refreshCachesOnAppResume();
}

void AppWithLifecycleObserverState::refreshCachesOnAppResume()
{
    // The lookup happens inside the step, so an exception from find() is caught there as well.
    runStep("home rows", [] { Registry::global().find<HomeController>()->requestHomeRows(); });
    runStep("films", CatalogueRefresh::fetchMovies);
    runStep("series", CatalogueRefresh::fetchSeries);
    runStep("VJ channels", CatalogueRefresh::fetchVJs);
}
