#include "app_lifecycle_observer.h"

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
    if (state == AppLifecycle::Resumed)
        UpdateService::instance().checkForUpdates();
}
