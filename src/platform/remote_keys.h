#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QWindow;

// Buttons of game pads and TV remotes that Qt has no key for. No game-pad
// driver reaches this desktop build, so these codes stand in for what such a
// driver would deliver: key events whose key is one of these values, sent to
// the window like any other key.
namespace RemoteKeys {
Q_NAMESPACE
QML_ELEMENT
enum Key {
    GameButtonA = 0x01300311,
    GameButtonB = 0x01300312,
    GameButtonX = 0x0130031D,
    GameButtonY = 0x0130031E,
    Fn = 0x01300106,
};
Q_ENUM_NS(Key)

// Delivers one press and release of the button to the window, as the device
// would.
void press(QWindow *window, Key key);
}
