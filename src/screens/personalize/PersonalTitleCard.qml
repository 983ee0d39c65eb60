import QtQuick
import RudavizEzArizi

// A title of the personal grids: the poster, the VJ badge, and while the
// pointer is over it or it has the focus, the title and a delete button.
// Two focus stops: the card (Select opens) and its delete button (Select
// removes); the page moves between them.
FocusScope {
    id: cell

    required property var entry
    property alias card: cardFocus
    property alias deleteButton: deleteFocus
    readonly property bool showsControls: hover.hovered || cardFocus.activeFocus || deleteFocus.activeFocus
    readonly property string vjName: entry && entry.vj && entry.vj.name ? String(entry.vj.name) : ""
    readonly property string caption: entry ? (entry.name || entry.title || "Untitled") : ""

    // Answers whether it took a key: (event, stop), stop 0 for the card and
    // 1 for the delete button.
    property var keyHandler: function(event, stop) { return false }

    signal openRequested()
    signal removeRequested()

    HoverHandler { id: hover }

    FocusableWidget {
        id: cardFocus
        objectName: "titleCard"
        anchors.fill: parent
        handlesKeys: false
        Keys.onPressed: (event) => { event.accepted = cell.keyHandler(event, 0) }
        onTapped: cell.openRequested()
        onLongPressed: cell.removeRequested()

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "#1E1E1E"
            clip: true

            Image {
                id: poster
                anchors.fill: parent
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                source: cell.entry && cell.entry.thumbnail_medium ? cell.entry.thumbnail_medium : ""
                sourceSize.width: Math.ceil(cell.width * 2)
            }
            PersonalizeIcon {
                anchors.centerIn: parent
                visible: poster.status !== Image.Ready
                name: "bookmark"
                color: "#616161"
                size: 36
            }
            Rectangle {
                visible: cell.vjName.length > 0
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: 8
                width: badgeText.implicitWidth + 16
                height: badgeText.implicitHeight + 8
                color: "#E6000000"
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: cell.vjName
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
            Rectangle {
                visible: cell.showsControls
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: Math.min(parent.height / 2, captionText.implicitHeight + 40)
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: "#E6000000" }
                }
                Text {
                    id: captionText
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    text: cell.caption
                    color: "white"
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
            }
        }
    }

    FocusableWidget {
        id: deleteFocus
        objectName: "deleteButton"
        // Hidden by opacity, so that the keyboard can still reach it.
        opacity: cell.showsControls ? 1 : 0
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 8
        width: 34
        height: 34
        radius: 17
        handlesKeys: false
        Keys.onPressed: (event) => { event.accepted = cell.keyHandler(event, 1) }
        focusColor: "#F44336"
        toolTip: "Remove"
        onTapped: cell.removeRequested()
        Rectangle {
            anchors.fill: parent
            radius: 17
            color: "#CC000000"
            PersonalizeIcon {
                anchors.centerIn: parent
                name: "delete"
                color: "#FF5252"
                size: 18
            }
        }
    }
}
