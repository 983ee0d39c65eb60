#pragma once

#include "platform/app_lifecycle.h"

#include <QObject>

class UpdateService;

// Watches the application's life cycle for the root of the view tree: each
// time the application is resumed it starts an update check and asks the
// catalogue controllers for their data, each by its own cache rules.
// Disposing it stops the update service and the following of links.
class AppWithLifecycleObserverState : public QObject
{
    Q_OBJECT
public:
    AppWithLifecycleObserverState(AppLifecycle &lifecycle, UpdateService &updates,
                                  QObject *parent = nullptr);
    ~AppWithLifecycleObserverState() override;

    void didChangeAppLifecycleState(AppLifecycle::State state);
    // Independent steps: one whose controller is not registered, or whose
    // call fails, is skipped and the next one runs.
    static void refreshCachesOnAppResume();

private:
    UpdateService &m_updates;
};
