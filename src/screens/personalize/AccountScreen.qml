import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The signed-in user's profile: the display name, which the user may change,
// and the sign-in address, shown read-only. Up and Down move between the
// name field and the save button; Enter in the field moves on to the button.
RoutePage {
    id: page

    readonly property bool wide: account.isWide(Window.width)
    // The header shows the texts as of the last save or opening.
    property string shownName: account.initialName

    AccountScreenState {
        id: account
        objectName: "accountScreenState"
        onSaved: page.shownName = nameInput.text.trim()
    }

    StackView.onActivated: Qt.callLater(() => nameInput.forceActiveFocus())
    Component.onCompleted: Qt.callLater(() => nameInput.forceActiveFocus())

    Keys.onPressed: (event) => {
        // A held key acts once: its repeats stop here.
        if (event.isAutoRepeat) {
            event.accepted = KeyboardNavigationHelper.actionFor(event.key) !== KeyboardNavigationHelper.NoAction
            return
        }
        const action = KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat)
        if (action === KeyboardNavigationHelper.Back) {
            event.accepted = KeyboardNavigationHelper.back()
        } else if (action === KeyboardNavigationHelper.Down && nameInput.activeFocus) {
            saveButton.forceActiveFocus()
            event.accepted = true
        } else if (action === KeyboardNavigationHelper.Up && saveButton.activeFocus) {
            nameInput.forceActiveFocus()
            event.accepted = true
        }
    }

    PersonalPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "My Profile"
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: bar.height
        contentWidth: width
        contentHeight: content.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        // A tap outside the field takes the focus away from it.
        TapHandler { onTapped: page.forceActiveFocus() }

        Column {
            id: content
            width: page.wide ? Math.min(800, scroller.width - 48) : scroller.width - 32
            x: (scroller.width - width) / 2
            topPadding: 24
            bottomPadding: 32
            spacing: 24

            Row {
                objectName: "profileHeader"
                visible: page.wide
                spacing: 20
                Rectangle {
                    width: 80
                    height: 80
                    radius: 40
                    color: Qt.rgba(0.098, 0.463, 0.824, 0.15)
                    Text {
                        objectName: "avatarInitials"
                        anchors.centerIn: parent
                        text: account.initials(page.shownName)
                        color: Theme.accent
                        font.family: Theme.fontFamily
                        font.pixelSize: 30
                        font.weight: Font.Bold
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        objectName: "headerName"
                        text: page.shownName
                        color: Theme.textColor
                        font.family: Theme.fontFamily
                        font.pixelSize: 24
                        font.weight: Font.Bold
                    }
                    Text {
                        text: account.email
                        color: Theme.grey
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                    }
                }
            }

            Rectangle {
                width: content.width
                height: card.implicitHeight + 48
                radius: 16
                color: Theme.dark ? "#CC1E1E1E" : "#F2F4F7"
                border.color: Theme.dark ? "#2E2E2E" : "#E0E0E0"

                Column {
                    id: card
                    x: 24
                    y: 24
                    width: parent.width - 48
                    spacing: 16

                    Column {
                        spacing: 4
                        Text {
                            text: "Profile Information"
                            color: Theme.textColor
                            font.family: Theme.fontFamily
                            font.pixelSize: 20
                            font.weight: Font.Bold
                        }
                        Text {
                            text: "Update your profile details below"
                            color: Theme.grey
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                        }
                    }

                    Grid {
                        id: fields
                        columns: page.wide ? 2 : 1
                        spacing: 16
                        readonly property real fieldWidth: page.wide ? (card.width - spacing) / 2 : card.width

                        Column {
                            width: fields.fieldWidth
                            spacing: 6
                            Text {
                                text: "Display Name"
                                color: Theme.textColor
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                            Rectangle {
                                width: parent.width
                                height: 52
                                radius: 10
                                color: Theme.dark ? "#2B2B2B" : "#FFFFFF"
                                border.width: nameInput.activeFocus ? 2 : 1
                                border.color: account.nameError.length > 0 ? "#F44336"
                                            : (nameInput.activeFocus ? Theme.accent : Theme.grey)
                                PersonalizeIcon {
                                    id: nameIcon
                                    x: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "person-outline"
                                    color: Theme.grey
                                    size: 20
                                }
                                TextInput {
                                    id: nameInput
                                    objectName: "nameField"
                                    anchors.left: nameIcon.right
                                    anchors.leftMargin: 12
                                    anchors.right: parent.right
                                    anchors.rightMargin: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: account.initialName
                                    color: Theme.textColor
                                    clip: true
                                    selectByMouse: true
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 16
                                    Keys.onPressed: (event) => {
                                        if (KeyboardNavigationHelper.confirms(event.key, event.isAutoRepeat)) {
                                            saveButton.forceActiveFocus()
                                            event.accepted = true
                                        }
                                    }
                                    Text {
                                        anchors.fill: parent
                                        verticalAlignment: Text.AlignVCenter
                                        visible: nameInput.text.length === 0
                                        text: "Enter your display name"
                                        color: Theme.grey
                                        font: nameInput.font
                                    }
                                }
                            }
                            Text {
                                objectName: "nameError"
                                visible: text.length > 0
                                text: account.nameError
                                color: "#F44336"
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                        }

                        Column {
                            width: fields.fieldWidth
                            spacing: 6
                            Text {
                                text: "Email Address"
                                color: Theme.textColor
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                            // The sign-in address: shown, never edited here.
                            Rectangle {
                                width: parent.width
                                height: 52
                                radius: 10
                                color: Theme.dark ? "#222222" : "#EEEEEE"
                                border.width: 1
                                border.color: Theme.dark ? "#3A3A3A" : "#D0D0D0"
                                PersonalizeIcon {
                                    id: emailIcon
                                    x: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "email"
                                    color: Theme.grey
                                    size: 20
                                }
                                Text {
                                    objectName: "emailField"
                                    anchors.left: emailIcon.right
                                    anchors.leftMargin: 12
                                    anchors.right: lockIcon.left
                                    anchors.rightMargin: 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    elide: Text.ElideRight
                                    text: account.email
                                    color: Theme.grey
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 16
                                }
                                PersonalizeIcon {
                                    id: lockIcon
                                    anchors.right: parent.right
                                    anchors.rightMargin: 14
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "lock"
                                    color: Theme.grey
                                    size: 18
                                }
                            }
                        }
                    }

                    AccentElevatedButton {
                        id: saveButton
                        objectName: "saveButton"
                        width: page.wide ? 200 : card.width
                        text: account.isSaving ? "Saving..." : "Save Profile"
                        borderColor: activeFocus ? "white" : "transparent"
                        borderWidth: activeFocus ? 2 : 0
                        onPressed: account.save(nameInput.text)
                    }
                }
            }
        }
    }
}
