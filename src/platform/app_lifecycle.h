#pragma once

#include "installed_instance.h"

#include <QObject>

// The application's life-cycle states, derived from Qt's application state.
// "resumed" is reported each time the application becomes active again after
// it was not.
class AppLifecycle : public QObject, public InstalledInstance<AppLifecycle>
{
    Q_OBJECT
public:
    enum State { Resumed, Inactive, Hidden, Paused, Detached };
    Q_ENUM(State)

    // Follows the application's state when the application exists.
    AppLifecycle();

    State state() const { return m_state; }
    // Delivers a state as if the platform had reported it (tests; platforms
    // whose events arrive elsewhere).
    void report(State state);

Q_SIGNALS:
    void stateChanged(AppLifecycle::State state);

private:
    void onApplicationStateChanged(Qt::ApplicationState state);

    State m_state = Resumed;
};
