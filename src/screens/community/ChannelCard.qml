import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RudavizEzArizi

// One announcement: the official header with its date, then the text with
// its links and the picture or link tile.
Item {
    id: card

    property bool wide: false
    signal linkRequested(string url)

    implicitHeight: column.implicitHeight
    height: implicitHeight

    ColumnLayout {
        id: column
        x: card.wide ? 24 : 12
        width: card.width - 2 * x
        spacing: 8

        RowLayout {
            spacing: 10
            ChannelAvatar { size: 32 }
            ColumnLayout {
                spacing: 2
                RowLayout {
                    spacing: 6
                    Text { text: "Vantora Official"; color: "white"; font.bold: true }
                    Rectangle {
                        radius: 6
                        color: Qt.rgba(0x19 / 255, 0x76 / 255, 0xD2 / 255, 0.15)
                        implicitWidth: badge.implicitWidth + 10
                        implicitHeight: badge.implicitHeight + 4
                        Text { id: badge; anchors.centerIn: parent; text: "Official"; color: "#1976D2"; font.pixelSize: 11 }
                    }
                }
                Text { text: dateText; color: Qt.rgba(1, 1, 1, 0.55); font.pixelSize: 12 }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: inner.implicitHeight + 24
            radius: 12
            color: "#1E1E1E"

            ColumnLayout {
                id: inner
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8

                Text {
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: richText
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    color: "white"
                    font.pixelSize: 15
                    onLinkActivated: (link) => card.linkRequested(link)
                    HoverHandler { cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor }
                }

                Rectangle {
                    visible: isPicture
                    Layout.fillWidth: true
                    Layout.preferredHeight: card.wide ? 300 : 200
                    radius: 10
                    clip: true
                    color: "#2B2B2B"
                    Image {
                        id: picture
                        anchors.fill: parent
                        source: isPicture ? url : ""
                        asynchronous: true
                        fillMode: Image.PreserveAspectCrop
                        sourceSize.width: 2 * width
                        sourceSize.height: 2 * height
                    }
                    BusyIndicator { anchors.centerIn: parent; visible: picture.status === Image.Loading; running: visible }
                    Column {
                        anchors.centerIn: parent
                        visible: picture.status === Image.Error
                        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "broken-image"; color: Qt.rgba(1, 1, 1, 0.5); size: 28 }
                        Text { text: "Image failed to load"; color: Qt.rgba(1, 1, 1, 0.6) }
                    }
                }

                Rectangle {
                    visible: url.length > 0 && !isPicture
                    Layout.fillWidth: true
                    Layout.preferredHeight: 56
                    radius: 10
                    color: Qt.rgba(0x19 / 255, 0x76 / 255, 0xD2 / 255, 0.12)
                    TapHandler { onTapped: card.linkRequested(url) }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 10
                        AppIcon { name: "link"; color: "#1976D2"; size: 20 }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text { text: "View Link"; color: "#1976D2"; font.bold: true }
                            Text { text: url; color: Qt.rgba(1, 1, 1, 0.6); elide: Text.ElideRight; Layout.fillWidth: true; font.pixelSize: 12 }
                        }
                        AppIcon { name: "open-in-new"; color: Qt.rgba(1, 1, 1, 0.6); size: 18 }
                    }
                }
            }
        }
    }
}
