import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RudavizEzArizi

// One notice: its picture or kind icon, title, two lines of message, age,
// and the control that dismisses it.
Rectangle {
    id: card

    property var item: ({})
    property bool wide: false
    property string kind: "announcement"
    property string age: ""

    signal opened()
    signal dismissed()

    readonly property color kindColor: kind === "movie" ? "#2196F3" : kind === "series" ? "#4CAF50"
                                     : kind === "episode" ? "#FF9800" : "#1976D2"
    readonly property string kindIcon: kind === "movie" ? "film" : kind === "series" ? "tv"
                                     : kind === "episode" ? "play-circle" : "megaphone"
    readonly property string imageUrl: typeof item.image_url === "string" ? item.image_url : ""

    height: row.implicitHeight + (wide ? 32 : 24)
    radius: 12
    color: "#2B2B2B"
    border.color: Qt.rgba(1, 1, 1, 0.08)

    Accessible.role: Accessible.Button
    Accessible.name: item.title || "Notification"
    Accessible.description: item.message || ""
    Accessible.onPressAction: opened()
    TapHandler { onTapped: card.opened() }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: card.wide ? 16 : 12
        spacing: 12

        Item {
            Layout.preferredWidth: card.wide ? 60 : 50
            Layout.preferredHeight: card.wide ? 60 : 50
            Layout.alignment: Qt.AlignTop

            Rectangle {
                anchors.fill: parent
                radius: 8
                visible: card.imageUrl.length === 0 || picture.status === Image.Error
                color: Qt.rgba(card.kindColor.r, card.kindColor.g, card.kindColor.b, 0.2)
                AppIcon { anchors.centerIn: parent; name: card.kindIcon; color: card.kindColor; size: 26 }
            }
            Image {
                id: picture
                anchors.fill: parent
                visible: card.imageUrl.length > 0 && status !== Image.Error
                source: card.imageUrl
                asynchronous: true
                fillMode: Image.PreserveAspectCrop
                sourceSize.width: 2 * width
                sourceSize.height: 2 * height
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                text: card.item.title || "Notification"
                color: "white"
                font.bold: true
                font.pixelSize: card.wide ? 16 : 15
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Text {
                text: card.item.message || ""
                color: Qt.rgba(1, 1, 1, 0.75)
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Text { text: card.age; color: Qt.rgba(1, 1, 1, 0.5); font.pixelSize: 12 }
        }

        IconButton {
            objectName: "dismissButton"
            Accessible.name: "Dismiss"
            Layout.alignment: Qt.AlignTop
            iconName: "close"
            iconColor: Qt.rgba(1, 1, 1, 0.6)
            onClicked: card.dismissed()
        }
    }
}
