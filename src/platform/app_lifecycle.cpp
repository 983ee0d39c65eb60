/*
 * Maps Qt's application states to life-cycle states and emits stateChanged only when the state
 * differs from the last, whether Qt or a direct report() call brought it.
 */
#include "app_lifecycle.h"

#include <QGuiApplication>

AppLifecycle::AppLifecycle()
{
    // Without a GUI application the cast gives null, and the state then changes only through
    // report().
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &AppLifecycle::onApplicationStateChanged);
}

void AppLifecycle::onApplicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        report(Resumed);
        break;
    case Qt::ApplicationInactive:
        report(Inactive);
        break;
    case Qt::ApplicationHidden:
        report(Hidden);
        break;
    case Qt::ApplicationSuspended:
        report(Paused);
        break;
    }
}

void AppLifecycle::report(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}
