#pragma once

#include "platform/app_lifecycle.h"

#include <QObject>

// Watches the application's life cycle for the root of the view tree: each
// time the application is resumed it starts an update check and asks the
// catalogue controllers for their data. Disposing it stops the update
// service.
class AppWithLifecycleObserverState : public QObject
{
    Q_OBJECT
public:
    explicit AppWithLifecycleObserverState(QObject *parent = nullptr);
    ~AppWithLifecycleObserverState() override;

    void didChangeAppLifecycleState(AppLifecycle::State state);
    static void refreshCachesOnAppResume();
};
