import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import RudavizEzArizi

// One message of the support chat: own messages on the right in the accent
// colour, the others on the left in white with their label.
Item {
    id: bubble

    signal openDialog(var row)
    signal linkActivated(string link)
    signal deleteRequested(string id)
    signal copyRequested(string text)
    signal openUrl(string url)

    readonly property color background: own ? Qt.rgba(0x19 / 255, 0x76 / 255, 0xD2 / 255, 0.9) : Qt.rgba(1, 1, 1, 0.92)
    readonly property color textColor: own ? "white" : "#121212"
    readonly property color iconColor: own ? Qt.rgba(1, 1, 1, 0.7) : "#0D47A1"
    readonly property bool isImage: type === "image" && url.length > 0

    height: box.height
    Accessible.role: Accessible.StaticText
    Accessible.name: row.message || ""
    Accessible.description: (own ? "You" : label) + ", " + timeLabel

    Rectangle {
        id: box
        width: bubble.width * 0.6
        height: content.implicitHeight + 20
        x: own ? bubble.width - width - 12 : 12
        radius: 14
        color: bubble.background
        border.color: Qt.rgba(0, 0, 0, 0.06)

        TapHandler {
            onTapped: {
                if (type === "text" || type === "image" || type === "video")
                    bubble.openDialog(row)
                else if (type === "link")
                    bubble.openUrl(url)
            }
        }

        ColumnLayout {
            id: content
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 6

            Text {
                visible: !own
                text: label
                font.pixelSize: 12
                font.bold: true
                color: Qt.rgba(bubble.textColor.r, bubble.textColor.g, bubble.textColor.b, 0.7)
            }

            Rectangle {
                visible: bubble.isImage
                Layout.preferredWidth: 150
                Layout.preferredHeight: 150
                radius: 8
                clip: true
                color: "#E0E0E0"
                Image {
                    id: picture
                    anchors.fill: parent
                    source: bubble.isImage ? url : ""
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 300
                    sourceSize.height: 300
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: picture.status === Image.Error
                    name: "broken-image"
                    color: "#9E9E9E"
                    size: 32
                }
            }

            RowLayout {
                visible: type === "voice"
                spacing: 8
                IconButton {
                    iconName: "play"
                    iconColor: bubble.iconColor
                    onClicked: bubble.openUrl(url)
                }
                ColumnLayout {
                    spacing: 0
                    Text { text: "Voice Note"; font.weight: Font.DemiBold; color: bubble.textColor }
                    Text { text: durationText; font.pixelSize: 11; color: Qt.rgba(bubble.textColor.r, bubble.textColor.g, bubble.textColor.b, 0.6) }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 4
                visible: type !== "voice"

                ColumnLayout {
                    id: textColumn
                    // A wrapped text lays out for the width it is given.
                    readonly property real available: content.width - buttons.implicitWidth - 4
                    Layout.preferredWidth: available
                    spacing: 4
                    Text {
                        objectName: "bubbleText"
                        visible: text.length > 0 && !(bubble.isImage && (text === "" || row.message === "Image attachment"))
                        Layout.preferredWidth: textColumn.available
                        text: richText
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        color: bubble.textColor
                        font.pixelSize: 15
                        onLinkActivated: (link) => bubble.linkActivated(link)
                        HoverHandler {
                            cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                        }
                    }
                    RowLayout {
                        spacing: 4
                        AppIcon {
                            visible: own
                            name: statusMark === "sent" ? "check" : statusMark === "clock" ? "clock" : "done-all"
                            color: statusMark === "read" ? "#42A5F5" : "#BDBDBD"
                            size: 13
                        }
                        Text {
                            text: timeLabel
                            font.pixelSize: 11
                            color: Qt.rgba(bubble.textColor.r, bubble.textColor.g, bubble.textColor.b, 0.6)
                        }
                    }
                }

                Row {
                    id: buttons
                    Layout.alignment: Qt.AlignVCenter
                IconButton {
                    objectName: "deleteMessageButton"
                    visible: own && !bubble.isImage
                    iconName: "delete"
                    iconColor: bubble.iconColor
                    iconSize: 18
                    onClicked: bubble.deleteRequested(messageId)
                }
                IconButton {
                    visible: !bubble.isImage
                    iconName: "copy"
                    iconColor: bubble.iconColor
                    iconSize: 18
                    onClicked: bubble.copyRequested(row.message || "")
                }
                }
            }
        }
    }
}
