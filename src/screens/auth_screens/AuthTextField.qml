import QtQuick
import RudavizEzArizi

// A field of the account forms: its label, a leading outline icon and white
// text on a dark fill; blue while focused, a red outline and the message
// below it while in error. Enter hands the focus on (submitted).
FocusScope {
    id: field

    property alias text: input.text
    property string label
    property string iconKind
    property string errorText
    property bool obscured: false
    readonly property bool inError: errorText.length > 0
    readonly property bool floating: input.activeFocus || input.text.length > 0

    signal submitted()

    implicitHeight: box.height + (inError ? message.height + 6 : 0)

    Rectangle {
        id: box
        width: parent.width
        height: 58
        radius: 8
        color: "#1C1C1E"
        border.color: field.inError ? "#F44336" : input.activeFocus ? "#2196F3" : "#424242"
        border.width: input.activeFocus ? 2 : 1

        AuthFieldIcon {
            id: icon
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            kind: field.iconKind
            color: input.activeFocus ? "#2196F3" : "#BDBDBD"
        }

        Text {
            id: caption
            x: icon.x + icon.width + 16
            y: field.floating ? 8 : (box.height - height) / 2
            text: field.label
            color: "#BDBDBD"
            font.family: Theme.fontFamily
            font.pixelSize: field.floating ? 12 : 16
            Behavior on y { NumberAnimation { duration: 150 } }
            Behavior on font.pixelSize { NumberAnimation { duration: 150 } }
        }

        TextInput {
            id: input
            focus: true
            x: caption.x
            y: 26
            width: box.width - x - 16
            height: 22
            color: "white"
            selectionColor: "#2196F3"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            clip: true
            selectByMouse: true
            echoMode: field.obscured ? TextInput.Password : TextInput.Normal
            Accessible.name: field.label
            Accessible.description: field.errorText
            cursorDelegate: Rectangle {
                width: 2
                color: "#2196F3"
                visible: input.activeFocus
                SequentialAnimation on opacity {
                    running: input.activeFocus
                    loops: Animation.Infinite
                    NumberAnimation { to: 0; duration: 500; easing.type: Easing.InQuad }
                    NumberAnimation { to: 1; duration: 500; easing.type: Easing.OutQuad }
                }
            }
            // The field acts on Enter itself, so the form does not act again.
            Keys.onPressed: (event) => {
                if (KeyboardNavigationHelper.confirms(event.key, event.isAutoRepeat)) {
                    event.accepted = true
                    field.submitted()
                }
            }
        }

        TapHandler {
            onTapped: input.forceActiveFocus()
        }
    }

    Text {
        id: message
        anchors.top: box.bottom
        anchors.topMargin: 6
        x: 12
        width: parent.width - 24
        visible: field.inError
        text: field.errorText
        color: "#F44336"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
