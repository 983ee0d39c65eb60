/*
 * Sends a key press, then its release; sendEvent() delivers each before returning, so stack events
 * suffice.
 */
#include "remote_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace RemoteKeys {

void press(QWindow *window, Key key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &up);
}

} // namespace RemoteKeys
