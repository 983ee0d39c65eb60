import QtQuick
import RudavizEzArizi

// Plays one address or file on black, with its position and any error along
// the bottom. A click pauses or resumes.
Rectangle {
    id: page

    // An http(s) address or a local file.
    required property string source
    // Sent with every request of a stream, e.g. { "Authorization": "Basic ..." }.
    property var headers: ({})

    color: "black"

    MediaPlayer {
        id: player
    }

    VideoView {
        id: view
        anchors.fill: parent
        player: player
    }

    MouseArea {
        anchors.fill: parent
        onClicked: player.playOrPause()
    }

    Text {
        anchors {
            left: parent.left
            right: parent.right
            bottom: parent.bottom
            margins: 12
        }
        color: player.errorString ? "#ff6b6b" : "white"
        font.pixelSize: 14
        elide: Text.ElideRight
        text: player.errorString
              ? player.errorString
              : "%1 / %2 s  %3  (%4)".arg(player.position.toFixed(1))
                                     .arg(player.duration.toFixed(1))
                                     .arg(player.buffering ? "buffering" : player.playing ? "playing" : "paused")
                                     .arg(view.renderPath)
    }

    Component.onCompleted: player.open(source, headers)
}
