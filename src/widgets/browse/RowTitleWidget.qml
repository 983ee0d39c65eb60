import QtQuick
import Qt5Compat.GraphicalEffects
import RudavizEzArizi

// A row's title line: an accent bar and the title in capitals, and a
// focusable "VIEW ALL" pill at the far end.
Item {
    id: line

    property string title
    property real inset: 12

    signal viewAll()

    implicitHeight: Math.max(titleRow.implicitHeight, pill.implicitHeight) + 8

    Row {
        id: titleRow
        anchors.left: parent.left
        anchors.leftMargin: line.inset
        anchors.right: pill.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 4
            height: 20
            radius: 2
            color: Theme.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: titleRow.width - 12
            text: line.title.toUpperCase()
            color: "#F5F5F5"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: 900
            font.letterSpacing: 1.2
            elide: Text.ElideRight
            style: Text.Raised
            styleColor: "#80000000"
        }
    }

    FocusableWidget {
        id: pill
        Accessible.name: "View all " + line.title
        objectName: "viewAllButton"
        anchors.right: parent.right
        anchors.rightMargin: line.inset
        anchors.verticalCenter: parent.verticalCenter
        width: pillRow.implicitWidth + 24
        height: pillRow.implicitHeight + 12
        radius: 20
        focusColor: Theme.accent
        focusBackgroundColor: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2)
        onTapped: line.viewAll()

        Rectangle {
            anchors.fill: parent
            radius: 20
            color: "#0DFFFFFF"
            border.color: "#1AFFFFFF"
            border.width: 1
        }
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: 4
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "VIEW ALL"
                color: Theme.accent
                font.pixelSize: 10
                font.bold: true
                font.letterSpacing: 0.5
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron-right"
                color: Theme.accent
                size: 12
            }
        }
    }
}
