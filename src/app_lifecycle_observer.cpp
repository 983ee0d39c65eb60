#include "app_lifecycle_observer.h"

#include "controllers/home_controller.h"
#include "platform/registry.h"
#include "services/update_service.h"

#include <functional>

namespace {

void runStep(const std::function<void()> &step)
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace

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
    runStep([] { Registry::global().find<HomeController>()->requestHomeRows(); });
}
