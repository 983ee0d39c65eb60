import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// Mirrors the Navigator's stack: every operation it announces is played here
// with the transition its entry asks for.
StackView {
    id: stack

    function propertiesOf(entry) {
        return { route: entry }
    }

    function durationOf(kind) {
        return kind === RouteTransition.SlideInOut || kind === RouteTransition.SlideEaseOut ? 600
             : kind === RouteTransition.Instant ? 0 : 300
    }

    // The transition of the entry being played decides the animations.
    property int kind: RouteTransition.Fade
    readonly property bool slides: kind === RouteTransition.SlideInOut || kind === RouteTransition.SlideEaseOut
    readonly property int easing: kind === RouteTransition.SlideInOut ? Easing.InOutCubic
                                : kind === RouteTransition.SlideEaseOut ? Easing.OutCubic
                                : kind === RouteTransition.FadeEaseOut ? Easing.OutQuad
                                : Easing.Linear

    function play(operation, entry) {
        if (entry)
            kind = entry.transition
        switch (operation) {
        case Navigator.Push:
            stack.push(entry.page, propertiesOf(entry))
            break
        case Navigator.Replace:
            stack.replace(entry.page, propertiesOf(entry))
            break
        case Navigator.ReplaceAll:
            stack.replace(null, entry.page, propertiesOf(entry))
            break
        case Navigator.Pop:
            kind = stack.currentItem && stack.currentItem.route
                    ? stack.currentItem.route.transition : RouteTransition.Fade
            stack.pop()
            break
        }
    }

    // A route opened before this view was made is shown now; one opened while
    // it was being made (the window's own start) has been played already.
    Component.onCompleted: {
        Navigator.attachMirror()
        if (stack.depth === 0 && Navigator.current)
            play(Navigator.Push, Navigator.current)
    }

    Connections {
        target: Navigator
        function onOperation(operation, entry) { stack.play(operation, entry) }
    }

    readonly property Transition enterTransition: Transition {
        NumberAnimation {
            property: stack.slides ? "x" : "opacity"
            from: stack.slides ? stack.width : 0
            to: stack.slides ? 0 : 1
            duration: stack.durationOf(stack.kind)
            easing.type: stack.easing
        }
    }
    // The page underneath stays where it is while the new one comes in.
    readonly property Transition stayTransition: Transition {
        PauseAnimation { duration: stack.durationOf(stack.kind) }
    }
    readonly property Transition leaveTransition: Transition {
        NumberAnimation {
            property: stack.slides ? "x" : "opacity"
            from: stack.slides ? 0 : 1
            to: stack.slides ? stack.width : 0
            duration: stack.durationOf(stack.kind)
            easing.type: stack.easing
        }
    }

    pushEnter: enterTransition
    pushExit: stayTransition
    replaceEnter: enterTransition
    replaceExit: stayTransition
    popEnter: stayTransition
    popExit: leaveTransition
}
