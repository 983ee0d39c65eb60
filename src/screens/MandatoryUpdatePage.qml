import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The page shown when this version is no longer supported. It replaces the
// whole navigation stack and cannot be left: it takes Escape, Back and Home.
RoutePage {
    id: page

    // The manifest's platform section, the route's argument.
    readonly property var platformData: route && route.arguments ? route.arguments : ({})

    background: Rectangle { color: Theme.darkCard }

    MandatoryUpdatePageState {
        id: updateState
        platformData: page.platformData
    }

    Component.onCompleted: download.forceActiveFocus()
    StackView.onActivated: download.forceActiveFocus()

    FocusScope {
        anchors.fill: parent
        focus: true

        Keys.onPressed: (event) => {
            // Held too: no repeat of Back or Home may reach the root.
            const action = KeyboardNavigationHelper.actionFor(event.key)
            if (action === KeyboardNavigationHelper.Back || action === KeyboardNavigationHelper.Home)
                event.accepted = true
            else if (action === KeyboardNavigationHelper.Select && !event.isAutoRepeat)
                event.accepted = KeyboardNavigationHelper.activateCurrentFocus(page)
        }

        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.margins: 24
            contentHeight: Math.max(height, content.implicitHeight)
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content
                width: Math.min(scroller.width, 560)
                x: (scroller.width - width) / 2
                y: Math.max(0, (scroller.height - implicitHeight) / 2)
                spacing: 24

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 80
                    height: 80
                    radius: 40
                    color: "#33F44336"
                    AppIcon {
                        anchors.centerIn: parent
                        name: "warning"
                        size: 44
                        color: "#F44336"
                    }
                }

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Update Required"
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 28
                    font.weight: Font.Bold
                }

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Your app version is no longer supported and must be updated immediately for security and functionality."
                    color: "#B3FFFFFF"
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                }

                Rectangle {
                    width: parent.width
                    height: notes.implicitHeight + 40
                    radius: 16
                    color: Theme.darkPanel

                    Column {
                        id: notes
                        anchors.fill: parent
                        anchors.margins: 20
                        spacing: 12
                        Text {
                            text: "What's New"
                            color: "white"
                            font.family: Theme.fontFamily
                            font.pixelSize: 18
                            font.weight: Font.Bold
                        }
                        Text {
                            objectName: "releaseNotes"
                            width: parent.width
                            wrapMode: Text.Wrap
                            // The manifest's text, never read as markup.
                            textFormat: Text.PlainText
                            text: updateState.releaseNotes
                            color: "#B3FFFFFF"
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: Math.max(warningText.implicitHeight, 24) + 32
                    radius: 12
                    color: "#1AF44336"
                    border.width: 1
                    border.color: "#4DF44336"

                    AppIcon {
                        id: infoGlyph
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        name: "info"
                        size: 24
                        color: "#F44336"
                    }
                    Text {
                        id: warningText
                        anchors.left: infoGlyph.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        wrapMode: Text.Wrap
                        text: "This update cannot be skipped. You must update to continue using the app."
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }

                FocusableWidget {
                    id: download
                    objectName: "downloadButton"
                    width: parent.width
                    height: 56
                    radius: 12
                    handlesKeys: false
                    onTapped: updateState.downloadFromWebsite()

                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: Theme.accent
                        Row {
                            anchors.centerIn: parent
                            spacing: 12
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "download"
                                size: 24
                                color: "white"
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Download from Website"
                                color: "white"
                                font.family: Theme.fontFamily
                                font.pixelSize: 16
                                font.weight: Font.Bold
                            }
                        }
                    }
                }

                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Please update now to continue enjoying our services"
                    color: "#8AFFFFFF"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
