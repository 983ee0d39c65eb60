#include "keyboard_navigation_helper.h"

#include "platform/navigator.h"
#include "platform/remote_keys.h"
#include "platform/snack_bar_queue.h"
#include "utils/tv_navigation_mixin.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

constexpr int kTapReleaseDelayMs = 50;

bool isActivatable(QQuickItem *item)
{
    return item->inherits("QQuickAbstractButton")
            || item->metaObject()->indexOfMethod("activate()") >= 0;
}

void activate(QQuickItem *item)
{
    if (item->inherits("QQuickAbstractButton"))
        QMetaObject::invokeMethod(item, "clicked");
    else
        QMetaObject::invokeMethod(item, "activate");
}

void sendMouse(QQuickWindow *window, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, at, window->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void simulateTapAt(QQuickWindow *window, QPointF at)
{
    sendMouse(window, QEvent::MouseButtonPress, at);
    QPointer<QQuickWindow> target(window);
    QTimer::singleShot(kTapReleaseDelayMs, window, [target, at] {
        if (target)
            sendMouse(target, QEvent::MouseButtonRelease, at);
    });
}

} // namespace

KeyboardNavigationHelper::Action KeyboardNavigationHelper::actionFor(int key, bool autoRepeat)
{
    if (autoRepeat)
        return NoAction;
    switch (key) {
    case Qt::Key_Select:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return Select;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return Back;
    case Qt::Key_Menu:
    case RemoteKeys::Fn:
        return Inert;
    case Qt::Key_Up:
    case RemoteKeys::GameButtonA:
        return Up;
    case Qt::Key_Down:
    case RemoteKeys::GameButtonB:
        return Down;
    case Qt::Key_Left:
    case RemoteKeys::GameButtonX:
        return Left;
    case Qt::Key_Right:
    case RemoteKeys::GameButtonY:
        return Right;
    default:
        return NoAction;
    }
}

bool KeyboardNavigationHelper::handleNavigationKeys(int key, bool autoRepeat, const Actions &actions)
{
    const auto run = [](const std::function<bool()> &action) { return action && action(); };
    switch (actionFor(key, autoRepeat)) {
    case Select:
        return run(actions.select);
    case Back:
        return actions.back ? actions.back() : back();
    case Up:
        return run(actions.up);
    case Down:
        return run(actions.down);
    case Left:
        return run(actions.left);
    case Right:
        return run(actions.right);
    case Inert:
        return true;
    case NoAction:
        break;
    }
    return false;
}

bool KeyboardNavigationHelper::back()
{
    if (SnackBarQueue::titled().dismissCurrent())
        return true;
    return Navigator::instance().maybePop();
}

bool KeyboardNavigationHelper::activateCurrentFocus(QQuickItem *scope, bool enterAsLastResort)
{
    QQuickWindow *window = scope ? scope->window() : nullptr;
    QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    if (!focused || focused == scope || !scope->isAncestorOf(focused))
        return false;
    for (QQuickItem *at = focused; at && at != scope; at = at->parentItem()) {
        if (isActivatable(at)) {
            activate(at);
            return true;
        }
    }
    if (focused->width() > 0 && focused->height() > 0) {
        simulateTapAt(window, focused->mapToScene(QPointF(focused->width() / 2, focused->height() / 2)));
        return true;
    }
    if (!enterAsLastResort)
        return false;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(focused, &enter);
    return true;
}

bool KeyboardNavigationHelper::navigateInDirection(QQuickItem *context, Action direction)
{
    if (!context)
        return false;
    QQuickItem *scope = TVFocusTraversalPolicy::scopeOf(context);
    QQuickItem *current = context->window() ? context->window()->activeFocusItem() : context;
    QQuickItem *target = nullptr;
    if (direction == Up || direction == Left)
        target = TVFocusTraversalPolicy::previous(scope, current);
    else if (direction == Down || direction == Right)
        target = TVFocusTraversalPolicy::next(scope, current);
    if (!target)
        return false;
    target->forceActiveFocus(Qt::TabFocusReason);
    return true;
}
