import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The support centre: the in-app chat and channel, and the service's
// channels, site and donation page in the browser.
RoutePage {
    id: page

    readonly property bool wide: contact.isWide(Window.width)
    // The column's width; the rows name it here, as inside a row "content"
    // is the row's own content.
    readonly property real columnWidth: Math.min(scroller.width - 32, wide ? 820 : 600)

    background: Rectangle { color: "#121212" }

    ContactScreenState {
        id: contact
        objectName: "contactScreenState"
    }

    function run(option) {
        switch (option) {
        case 0: contact.openChatPage(); break
        case 1: contact.openChannelPage(); break
        case 2: contact.openWhatsappChannel(); break
        case 3: contact.openTelegramChannel(); break
        case 4: contact.openWebsite(); break
        case 5: contact.openDonation(); break
        }
    }

    function focusFirst() {
        if (options.count > 0 && !scroller.activeFocus)
            options.itemAt(0).forceActiveFocus()
    }

    StackView.onActivated: Qt.callLater(focusFirst)
    Component.onCompleted: Qt.callLater(focusFirst)

    Keys.onPressed: (event) => {
        // A held key acts once: its repeats stop here.
        if (event.isAutoRepeat) {
            event.accepted = KeyboardNavigationHelper.actionFor(event.key) !== KeyboardNavigationHelper.NoAction
            return
        }
        if (KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat) === KeyboardNavigationHelper.Back)
            event.accepted = KeyboardNavigationHelper.back()
    }

    PersonalPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Support Center"
        textColor: "white"
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: bar.height
        contentWidth: width
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        Column {
            id: content
            width: page.columnWidth
            x: (scroller.width - width) / 2
            topPadding: page.wide ? 32 : 16
            bottomPadding: 32
            spacing: page.wide ? 14 : 10

            Column {
                width: parent.width
                spacing: page.wide ? 12 : 8
                bottomPadding: 12
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: page.wide ? 96 : 76
                    height: width
                    radius: width / 2
                    gradient: Gradient {
                        GradientStop { position: 0; color: Theme.accentLight }
                        GradientStop { position: 1; color: Theme.accentDeep }
                    }
                    PersonalizeIcon { anchors.centerIn: parent; name: "support-agent"; size: page.wide ? 48 : 38 }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Vantora Support"
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: page.wide ? 28 : 22
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Get help with your account, content, or technical issues"
                    color: "#BDBDBD"
                    font.family: Theme.fontFamily
                    font.pixelSize: page.wide ? 17 : 14
                }
            }

            Repeater {
                id: options
                model: [
                    { name: "chatOption", icon: "chat", title: "Chat with Agent",
                      subtitle: "Get instant help from our support team" },
                    { name: "channelOption", icon: "campaign", title: "View Channel",
                      subtitle: "Check our official announcements" },
                    { name: "whatsappOption", icon: "phone", title: "WhatsApp Support",
                      subtitle: "Connect with us on WhatsApp" },
                    { name: "telegramOption", icon: "send", title: "Telegram Channel",
                      subtitle: "Follow us for updates and news" },
                    { name: "websiteOption", icon: "globe", title: "Visit Website",
                      subtitle: "Browse our official website" },
                    { name: "donationOption", icon: "heart", title: "Support Vantora",
                      subtitle: "Help us improve and grow" }
                ]
                delegate: SettingsRow {
                    required property var modelData
                    required property int index
                    objectName: modelData.name
                    width: page.columnWidth
                    icon: modelData.icon
                    title: modelData.title
                    subtitle: modelData.subtitle
                    iconTile: true
                    iconColor: Theme.accentLight
                    iconSize: page.wide ? 28 : 22
                    titleSize: page.wide ? 18 : 16
                    textColor: "white"
                    subtitleColor: "#BDBDBD"
                    chevron: true
                    implicitHeight: page.wide ? 84 : 70
                    onTapped: page.run(index)
                    Rectangle { anchors.fill: parent; radius: 8; color: "#1E1E1E"; z: -1 }
                }
            }

            Rectangle {
                width: page.columnWidth
                height: info.implicitHeight + 32
                radius: 12
                color: Qt.rgba(0.098, 0.463, 0.824, 0.12)
                border.color: Qt.rgba(0.098, 0.463, 0.824, 0.5)
                Row {
                    id: info
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    PersonalizeIcon { name: "info"; color: Theme.accentLight; size: page.wide ? 28 : 22 }
                    Column {
                        width: info.width - 40
                        spacing: 4
                        Text {
                            text: "Need Help?"
                            color: "white"
                            font.family: Theme.fontFamily
                            font.pixelSize: page.wide ? 18 : 16
                            font.weight: Font.Bold
                        }
                        Text {
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "Tell us about any issue you run into or any feature or title you miss. "
                                  + "Our support channels are open around the clock."
                            color: "#BDBDBD"
                            font.family: Theme.fontFamily
                            font.pixelSize: page.wide ? 16 : 14
                        }
                    }
                }
            }
        }
    }
}
