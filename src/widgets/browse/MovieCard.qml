import QtQuick
import RudavizEzArizi

// The poster card of the watchlist and recently-watched grids. Under the
// mouse it grows a little and offers share and remove and the title; the
// keyboard reaches it as a focusable card. It fills what its parent gives.
FocusableCard {
    id: card

    property var item: ({})
    property bool isHovered: false
    readonly property string badge: TitleTexts.cardBadge(item)

    signal tap()
    signal longPress()

    Accessible.name: item.title || item.name || ""
    onTapped: card.tap()
    onLongPressed: card.longPress()

    Item {
        id: body
        width: card.width - 8
        height: card.height - 8
        scale: card.isHovered ? 1.02 : 1
        Behavior on scale { NumberAnimation { duration: 200 } }

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "#1F1F1F"
        }
        PosterImage {
            anchors.fill: parent
            source: card.item.thumbnail_medium || ""
            loadingRing: false
            failureIcon: "error"
            failureColor: "red"
            failureIconSize: 32
        }
        Rectangle {
            visible: card.badge.length > 0
            x: 8
            y: 8
            width: badgeText.implicitWidth + 12
            height: badgeText.implicitHeight + 6
            radius: 4
            color: Theme.accent
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: card.badge
                color: "white"
                font.pixelSize: 11
                font.bold: true
            }
        }
        Row {
            visible: card.isHovered
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            spacing: 4
            CardIconButton {
                objectName: "shareButton"
                icon: "share"
                fill: "#1976D2"
                // A film (with a "duration") or a series: its share text goes
                // to the clipboard.
                onClicked: TitleTexts.isFilm(card.item) ? DeepLinkService.shareMovieItem(card.item)
                                                        : DeepLinkService.shareSeriesItem(card.item)
            }
            CardIconButton {
                objectName: "removeButton"
                icon: "delete"
                fill: "#E53935"
                onClicked: card.longPress()
            }
        }
        Rectangle {
            visible: card.isHovered
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: hoverTitle.implicitHeight + 24
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: "#CC000000" }
            }
            Text {
                id: hoverTitle
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 8
                text: card.item.title || ""
                color: "white"
                font.pixelSize: 16
                font.weight: 800
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                style: Text.Raised
                styleColor: "#99000000"
            }
        }
    }

    HoverHandler {
        onHoveredChanged: card.isHovered = hovered
    }
}
