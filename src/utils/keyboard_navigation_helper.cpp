/*
 * Maps key codes to actions and carries them out on Qt Quick items. handleNavigationKeys gets the
 * meaning of a key from actionFor and runs the caller's callback, whose result tells whether the
 * key was used up. The focus functions take the order of views from TVFocusTraversalPolicy and
 * focus the chosen item directly. The class holds no state: the focused item is read from the
 * window on each call.
 */
#include "keyboard_navigation_helper.h"

#include "platform/navigator.h"
#include "platform/remote_keys.h"
#include "platform/snack_bar_queue.h"
#include "utils/tv_navigation_mixin.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

bool isActivatable(QQuickItem *item)
{
    // indexOfMethod looks for the exact signature and gives -1 if there is none, so an activate
    // that takes parameters does not count.
    return item->inherits("QQuickAbstractButton")
            || item->metaObject()->indexOfMethod("activate()") >= 0;
}

void activate(QQuickItem *item)
{
    // Invoking the signal by name emits it and runs its handlers. A button that also has
    // activate() still gets clicked.
    if (item->inherits("QQuickAbstractButton"))
        QMetaObject::invokeMethod(item, "clicked");
    else
        QMetaObject::invokeMethod(item, "activate");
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
    case Qt::Key_Home:
        return Home;
    default:
        return NoAction;
    }
}

bool KeyboardNavigationHelper::confirms(int key, bool autoRepeat)
{
    return key != Qt::Key_Space && actionFor(key, autoRepeat) == Select;
}

bool KeyboardNavigationHelper::handleNavigationKeys(int key, bool autoRepeat, const Actions &actions)
{
    // Calling an empty std::function would throw, so an action the caller left unset counts as not
    // acted on.
    const auto run = [](const std::function<bool()> &action) { return action && action(); };
    switch (actionFor(key, autoRepeat)) {
    case Select:
        return run(actions.select);
    case Back:
        // A given callback replaces the default entirely: if it returns false, back() is not tried
        // afterwards.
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
    case Home:
    case NoAction:
        break;
    }
    return false;
}

bool KeyboardNavigationHelper::back()
{
    // Returning here lets one press close the bar and leave the page beneath it open.
    if (SnackBarQueue::titled().dismissCurrent())
        return true;
    return Navigator::instance().maybePop();
}

bool KeyboardNavigationHelper::activateCurrentFocus(QQuickItem *scope)
{
    QQuickWindow *window = scope ? scope->window() : nullptr;
    QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    // Being inside the scope also guarantees that the walk up the parents below reaches it.
    if (!focused || focused == scope || !scope->isAncestorOf(focused))
        return false;
    // The focus may sit on a part within a control, so the parents are tried too; the scope itself
    // is not activated.
    for (QQuickItem *at = focused; at && at != scope; at = at->parentItem()) {
        if (isActivatable(at)) {
            activate(at);
            return true;
        }
    }
    return false;
}

bool KeyboardNavigationHelper::navigateInDirection(QQuickItem *context, Action direction)
{
    if (!context)
        return false;
    QQuickItem *scope = TVFocusTraversalPolicy::scopeOf(context);
    QQuickItem *current = context->window() ? context->window()->activeFocusItem() : context;
    QQuickItem *target = nullptr;
    // Any other action, such as Select, leaves the target null and gives false.
    if (direction == Up || direction == Left)
        target = TVFocusTraversalPolicy::previous(scope, current);
    else if (direction == Down || direction == Right)
        target = TVFocusTraversalPolicy::next(scope, current);
    if (!target)
        return false;
    target->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

bool KeyboardNavigationHelper::enterArea(QQuickItem *area, Action direction)
{
    // Focus on a child does not count; otherwise a move within the area would jump to one of its
    // ends.
    if (!area || !area->window() || area->window()->activeFocusItem() != area)
        return false;
    const QList<QQuickItem *> views = TVFocusTraversalPolicy::sortDescendants(area);
    if (views.isEmpty())
        return false;
    // With views sorted A, B, C, Down enters at A and Up at C.
    QQuickItem *target = (direction == Up || direction == Left) ? views.last() : views.first();
    target->forceActiveFocus(Qt::TabFocusReason);
    return true;
}
