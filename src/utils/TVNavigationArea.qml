import QtQuick
import RudavizEzArizi

// Wraps a screen's page for keyboard and remote use: Up and Down scroll the
// screen's list by 200 px, Left and Right move the focus, Select activates
// the focused control and Back leaves the screen when there is a page to
// return to. It takes the focus once it is first shown.
FocusScope {
    id: area

    // The screen's main list; without one the scroll keys are left to others.
    property Flickable flickable
    readonly property int scrollStep: 200
    // Left and Right move among the views inside the area only.
    readonly property bool confinesFocus: true

    function scrollBy(distance) {
        if (!flickable)
            return false
        const top = flickable.originY
        const bottom = Math.max(top, flickable.originY + flickable.contentHeight - flickable.height)
        scroll.stop()
        scroll.to = Math.min(bottom, Math.max(top, flickable.contentY + distance))
        scroll.start()
        return true
    }

    function act(action) {
        switch (action) {
        case KeyboardNavigationHelper.Down: return scrollBy(scrollStep)
        case KeyboardNavigationHelper.Up: return scrollBy(-scrollStep)
        case KeyboardNavigationHelper.Left:
        case KeyboardNavigationHelper.Right:
            // From the area itself the focus first enters its own views.
            return KeyboardNavigationHelper.enterArea(area, action)
                    || KeyboardNavigationHelper.navigateInDirection(area, action)
        case KeyboardNavigationHelper.Select: return KeyboardNavigationHelper.activateCurrentFocus(area)
        case KeyboardNavigationHelper.Back: return Navigator.canPop() && Navigator.maybePop()
        case KeyboardNavigationHelper.Inert: return true
        }
        return false
    }

    focus: true
    // Takes the focus while it is shown on the current page; a hidden area
    // (a tab not on show, a page leaving) leaves the focus where it is.
    function takeFocus() {
        if (!visible || width <= 0 || height <= 0)
            return
        for (let at = parent; at; at = at.parent) {
            if (at.route !== undefined && at.route !== Navigator.current)
                return
        }
        forceActiveFocus()
    }

    Component.onCompleted: Qt.callLater(area.takeFocus)
    Keys.onPressed: (event) => {
        event.accepted = act(KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat))
    }

    NumberAnimation {
        id: scroll
        target: area.flickable
        property: "contentY"
        duration: 300
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }
}
