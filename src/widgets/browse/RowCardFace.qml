import QtQuick
import RudavizEzArizi

// What a row's card shows: the poster, the title over a dark fade and the
// VJ's badge in the corner. Made asynchronously inside its card.
Rectangle {
    id: face

    // The title's map.
    property var item: ({})
    // The narrowest rows use smaller type.
    property bool narrow: false

    color: "#1F1F1F"

    PosterImage {
        anchors.fill: parent
        source: face.item.thumbnail_medium || ""
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 80
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: "#E6000000" }
        }
    }

    Text {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        anchors.bottomMargin: 10
        text: TitleTexts.caption(face.item, true)
        color: "white"
        font.bold: true
        font.pixelSize: face.narrow ? 12 : 13
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        style: Text.Raised
        styleColor: "#80000000"
    }

    Rectangle {
        readonly property string vj: TitleTexts.vjName(face.item)
        visible: vj.length > 0
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 6
        width: vjText.implicitWidth + 12
        height: vjText.implicitHeight + 6
        radius: 4
        color: "#99000000"
        border.width: 0.5
        border.color: "#3DFFFFFF"
        Text {
            id: vjText
            anchors.centerIn: parent
            text: parent.vj
            color: "white"
            font.bold: true
            font.pixelSize: face.narrow ? 9 : 10
        }
    }
}
