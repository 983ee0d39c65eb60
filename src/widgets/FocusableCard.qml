import QtQuick
import Qt5Compat.GraphicalEffects
import RudavizEzArizi

// A card the keyboard and the remote can reach: its content clipped to
// rounded corners of 8 px, with the focused look of FocusableWidget and a
// margin of 4 px on every side.
Item {
    id: card

    default property alias content: clipped.data
    property alias handlesKeys: focusable.handlesKeys
    readonly property alias focused: focusable.focused

    signal tapped()
    signal longPressed()

    Accessible.role: Accessible.Button
    Accessible.focusable: true
    Accessible.onPressAction: focusable.activate()

    implicitWidth: clipped.childrenRect.width + 8
    implicitHeight: clipped.childrenRect.height + 8

    FocusableWidget {
        id: focusable
        anchors.fill: parent
        anchors.margins: 4
        radius: 8
        onTapped: card.tapped()
        onLongPressed: card.longPressed()

        Item {
            id: clipped
            anchors.fill: parent
            // Rounded corners need effects; without them the corners stay square.
            clip: true
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: OpacityMask {
                maskSource: Rectangle {
                    width: clipped.width
                    height: clipped.height
                    radius: 8
                }
            }
        }
    }
}
