import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import RudavizEzArizi

// A view that the keyboard and the remote can reach. While the focus is inside
// it, it is drawn 1.05 times its size with a 2 px border and a glow; a click,
// a tap or Select runs `tapped`, a long press `longPressed`. With
// `handlesKeys` (the default) its arrows move the focus to the previous or
// next view in top-then-left order and Back goes back; views whose keys an
// enclosing handler works (the shell's controls) turn it off.
FocusScope {
    id: focusable

    default property alias content: holder.data
    property real radius: 8
    property color focusColor: "white"
    property color focusBackgroundColor: "#3DFFFFFF"
    property bool handlesKeys: true
    // Shown while the pointer rests on the view.
    property string toolTip
    readonly property bool focused: activeFocus

    signal tapped()
    signal longPressed()

    // What the keyboard's activation calls.
    function activate() {
        tapped()
    }

    function act(action) {
        switch (action) {
        case KeyboardNavigationHelper.Select:
            tapped()
            return true
        case KeyboardNavigationHelper.Up:
        case KeyboardNavigationHelper.Left:
        case KeyboardNavigationHelper.Down:
        case KeyboardNavigationHelper.Right:
            return KeyboardNavigationHelper.navigateInDirection(focusable, action)
        case KeyboardNavigationHelper.Back:
            return KeyboardNavigationHelper.back()
        case KeyboardNavigationHelper.Inert:
            return true
        }
        return false
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.focusable: true
    Accessible.name: toolTip
    Accessible.onPressAction: activate()
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height
    scale: focused ? 1.05 : 1
    Behavior on scale { NumberAnimation { duration: 200 } }

    Keys.onPressed: (event) => {
        if (handlesKeys)
            event.accepted = act(KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat))
    }

    RectangularGlow {
        anchors.fill: decoration
        glowRadius: 8
        spread: 0.25
        cornerRadius: focusable.radius + glowRadius
        color: Qt.rgba(focusable.focusColor.r, focusable.focusColor.g, focusable.focusColor.b, 0.3)
        opacity: decoration.opacity
        visible: opacity > 0
    }

    Rectangle {
        id: decoration
        anchors.fill: parent
        radius: focusable.radius
        color: focusable.focusBackgroundColor
        opacity: focusable.focused ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    // The border lies over the content, so that a card's picture cannot hide it.
    Rectangle {
        objectName: "focusBorder"
        anchors.fill: parent
        radius: focusable.radius
        color: "transparent"
        border.width: 2
        border.color: focusable.focusColor
        opacity: decoration.opacity
        visible: opacity > 0
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: focusable.toolTip.length > 0
        onClicked: focusable.tapped()
        onPressAndHold: focusable.longPressed()
    }

    ToolTip.visible: pointer.containsMouse && toolTip.length > 0
    ToolTip.text: toolTip
}
