import QtQuick
import Qt5Compat.GraphicalEffects
import RudavizEzArizi

// One tab of the top bar: its text above an underline that grows to its full
// width over 300 ms while the tab is selected.
FocusableWidget {
    id: tab

    property string label
    property bool selected
    property color textColor: "white"
    property color selectedColor: Theme.accent
    property color underlineColor: Theme.accent
    property real underlineWidth: 28
    property int fontSize: 16
    property int horizontalPadding: 20
    property int verticalPadding: 12

    radius: 8
    Accessible.role: Accessible.PageTab
    Accessible.name: tab.label
    Accessible.selected: tab.selected
    handlesKeys: false
    width: column.implicitWidth + 2 * horizontalPadding + 16
    height: column.implicitHeight + 2 * verticalPadding

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 6

        // The shadow is drawn beside the text, so that the text stays where
        // effects cannot be drawn.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: label.implicitWidth
            height: label.implicitHeight

            DropShadow {
                anchors.fill: label
                source: label
                verticalOffset: 2
                radius: 4
                samples: 9
                color: "#CC000000"
            }

            Text {
                id: label
                objectName: "tabLabel"
                text: tab.label
                font.family: Theme.fontFamily
                font.pixelSize: tab.fontSize
                font.weight: tab.selected ? Font.ExtraBold : Font.DemiBold
                font.letterSpacing: 0.8
                color: tab.selected ? tab.selectedColor
                                    : Qt.rgba(tab.textColor.r, tab.textColor.g, tab.textColor.b, 0.8)
            }
        }

        Rectangle {
            objectName: "tabUnderline"
            anchors.horizontalCenter: parent.horizontalCenter
            width: tab.selected ? tab.underlineWidth : 0
            height: 3
            radius: 2
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: tab.underlineColor }
                GradientStop {
                    position: 1
                    color: Qt.rgba(tab.underlineColor.r, tab.underlineColor.g, tab.underlineColor.b, 0.6)
                }
            }
            Behavior on width { NumberAnimation { duration: 300 } }
        }
    }
}
