#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQuickItem;

// The one mapping from keys to navigation actions that every key handler of
// the application uses, and the actions they share: activating the focused
// control, moving the focus and going back.
//
// Handlers consume what they act on: a QML handler sets event.accepted to
// what the action returned, so a key acted on in a screen does not also act
// in the shell around it or in the root view.
class KeyboardNavigationHelper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Action {
        NoAction, // a repeat or a key without a navigation meaning: left to others
        Select,
        Back,
        Up,
        Down,
        Left,
        Right,
        Inert, // known keys that do nothing and are taken all the same
        Home,  // the Home key: only the root view acts on it
    };
    Q_ENUM(Action)

    // What the caller does for each action; each answers whether it acted.
    // Without `back`, Back goes back in the navigation layer.
    struct Actions
    {
        std::function<bool()> down;
        std::function<bool()> select;
        std::function<bool()> left;
        std::function<bool()> right;
        std::function<bool()> up;
        std::function<bool()> back;
    };

    // The action of a key press. Only first presses count: repeats give
    // NoAction (releases never reach the handlers).
    Q_INVOKABLE static KeyboardNavigationHelper::Action actionFor(int key, bool autoRepeat = false);

    // Whether a key press confirms: Enter, Return or Select, first presses
    // only. Select without Space, for controls that keep Space for themselves
    // (a text field types it; the form buttons act on Enter and Select only).
    Q_INVOKABLE static bool confirms(int key, bool autoRepeat = false);

    // Runs the action of the key; whether the key was acted on (Inert keys
    // are; Home is left to the root view).
    static bool handleNavigationKeys(int key, bool autoRepeat, const Actions &actions);

    // The navigation layer's back: a shown titled snack bar is closed, else the
    // top dialog or page; false when there is nothing to close.
    Q_INVOKABLE static bool back();

    // Activates the control that has the focus inside `scope` through its
    // own activation call: the nearest control from the focused item up to
    // the scope that is a button (clicked) or has an activate() function. No
    // input is faked. False when no control inside the scope has the focus or
    // none of them can be activated.
    Q_INVOKABLE static bool activateCurrentFocus(QQuickItem *scope);

    // Moves the focus from `context` to the previous (Up, Left) or next (Down,
    // Right) focusable view of its scope, in top-then-left order. False at the
    // ends of the order.
    Q_INVOKABLE static bool navigateInDirection(QQuickItem *context,
                                                KeyboardNavigationHelper::Action direction);

    // While `area` itself holds the focus, moves it to the first (Down,
    // Right) or last (Up, Left) focusable view inside the area. False when
    // the focus is elsewhere or the area holds no focusable view.
    Q_INVOKABLE static bool enterArea(QQuickItem *area, KeyboardNavigationHelper::Action direction);
};
