#pragma once

#include <QObject>

// The application's life-cycle states, derived from Qt's application state.
// "resumed" is reported each time the application becomes active again after
// it was not.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    enum State { Resumed, Inactive, Hidden, Paused, Detached };
    Q_ENUM(State)

    static AppLifecycle &instance();

    State state() const { return m_state; }
    // Delivers a state as if the platform had reported it (tests; platforms
    // whose events arrive elsewhere).
    void report(State state);

Q_SIGNALS:
    void stateChanged(AppLifecycle::State state);

private:
    AppLifecycle();
    void onApplicationStateChanged(Qt::ApplicationState state);

    State m_state = Resumed;
};
