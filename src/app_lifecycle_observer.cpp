#include "app_lifecycle_observer.h"

#include "platform/detached_task.h"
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
        startDetached(UpdateService::instance().checkForUpdates(),
                      QStringLiteral("The update check on resume"));
}
