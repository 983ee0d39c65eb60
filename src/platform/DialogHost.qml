import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// Draws every open dialog, the newest on top, each over a dimmed backdrop.
Item {
    id: host

    anchors.fill: parent

    Repeater {
        model: Feedback.dialogs ? Feedback.dialogs.dialogs : []

        delegate: FocusScope {
            id: dialog

            required property DialogRequest modelData
            readonly property bool darkPanel: modelData.look !== "alert"

            anchors.fill: parent
            Accessible.role: Accessible.Dialog
            Accessible.name: modelData.title
            Accessible.description: modelData.message
            // The newest dialog takes the keyboard; keys it leaves travel on
            // to the root, where Escape closes it.
            Component.onCompleted: forceActiveFocus()

            Rectangle {
                anchors.fill: parent
                color: "#8A000000"
                MouseArea {
                    anchors.fill: parent
                    onClicked: dialog.modelData.tapOutside()
                }
            }

            Rectangle {
                id: panel
                anchors.centerIn: parent
                width: dialog.modelData.look === "dark" && host.width > 600
                       ? 400 : Math.min(host.width - 80, 560)
                height: content.implicitHeight + 48
                radius: 16
                color: dialog.darkPanel ? Theme.darkPanel : Theme.dialogBackground

                // Swallows clicks so that they do not reach the backdrop.
                MouseArea { anchors.fill: parent }

                Column {
                    id: content
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 24
                    spacing: 16

                    Row {
                        spacing: 8
                        width: parent.width
                        Text {
                            visible: dialog.modelData.look === "retry"
                            text: "\u21BB"
                            color: Theme.accent
                            font.pixelSize: 20
                        }
                        Text {
                            width: parent.width - 28
                            text: dialog.modelData.title
                            color: dialog.darkPanel ? "white" : Theme.textColor
                            font.pixelSize: dialog.modelData.look === "retry" ? 20 : 18
                            font.weight: dialog.modelData.look === "retry" ? Font.DemiBold : Font.Normal
                            wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        }
                    }
                    Text {
                        visible: text.length > 0
                        width: parent.width
                        text: dialog.modelData.lead
                        color: dialog.darkPanel ? "white" : Theme.textColor
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                    Text {
                        visible: text.length > 0
                        width: parent.width
                        text: dialog.modelData.details
                        color: "grey"
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                    Text {
                        width: parent.width
                        text: dialog.modelData.message
                        color: dialog.modelData.look === "retry" ? "#D3D3D3"
                             : dialog.darkPanel ? "white" : Theme.textColor
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                    Row {
                        anchors.right: parent.right
                        spacing: 8
                        Repeater {
                            model: dialog.modelData.buttons
                            delegate: Button {
                                required property var modelData
                                required property int index
                                readonly property bool filled: modelData.style === "filledAccent"
                                                                || modelData.style === "filledDanger"
                                text: modelData.label
                                flat: !filled
                                leftPadding: 16
                                rightPadding: 16
                                implicitHeight: 40
                                focus: index === dialog.modelData.buttons.length - 1
                                onClicked: dialog.modelData.press(index)
                                // A held key presses once; its repeats are taken all the same.
                                Keys.onPressed: (event) => {
                                    if (KeyboardNavigationHelper.actionFor(event.key)
                                            !== KeyboardNavigationHelper.Select)
                                        return
                                    event.accepted = true
                                    if (!event.isAutoRepeat)
                                        dialog.modelData.press(index)
                                }
                                background: Rectangle {
                                    radius: 20
                                    color: parent.filled ? (parent.modelData.style === "filledDanger"
                                                            ? "#F44336" : Theme.accent)
                                                         : (parent.activeFocus ? "#1F1976D2" : "transparent")
                                    border.width: parent.activeFocus ? 2 : 0
                                    border.color: Theme.accent
                                }
                                contentItem: Text {
                                    text: parent.text
                                    horizontalAlignment: Text.AlignHCenter
                                    color: parent.filled ? "white"
                                         : parent.modelData.style === "textGrey" ? "grey" : Theme.accent
                                    font.pixelSize: 14
                                    font.weight: parent.modelData.style === "textAccentBold"
                                                 ? Font.Bold : Font.Medium
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
