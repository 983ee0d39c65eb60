import QtQuick
import RudavizEzArizi

// The surface the shared buttons are built on: a rounded fill with a focus
// border, the dark ink while pressed, and the action on a tap or click, on
// Enter or Select pressed while focused (Space too with `spaceActivates`),
// or on activate(). Only the keys it acts on are taken; the others travel on
// to the enclosing views.
Item {
    id: surface

    signal pressed()

    property color fill: Theme.accent
    // The fill while focused is the same colour at 80 % opacity.
    property bool lightened: activeFocus
    property real radius: 10
    property real inkRadius: radius
    property color borderColor: "transparent"
    property real borderWidth: 0
    property bool spaceActivates: false
    readonly property bool down: tap.pressed

    // What the keyboard's activation calls.
    function activate() {
        pressed()
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.focusable: true
    Accessible.onPressAction: activate()

    Keys.onPressed: (event) => {
        // Auto-repeats of a held key act no more than once.
        event.accepted = spaceActivates
                ? KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat)
                  === KeyboardNavigationHelper.Select
                : KeyboardNavigationHelper.confirms(event.key, event.isAutoRepeat)
        if (event.accepted)
            surface.pressed()
    }

    Rectangle {
        id: fillShape
        anchors.fill: parent
        radius: surface.radius
        color: surface.lightened ? Qt.rgba(surface.fill.r, surface.fill.g, surface.fill.b,
                                           surface.fill.a * 0.8)
                                 : surface.fill
        border.color: surface.borderColor
        border.width: surface.borderWidth
        Behavior on color { ColorAnimation { duration: 200 } }
    }

    Rectangle {
        anchors.fill: parent
        radius: surface.inkRadius
        color: "#121212"
        opacity: surface.down ? 0.35 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    TapHandler {
        id: tap
        onTapped: surface.pressed()
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
