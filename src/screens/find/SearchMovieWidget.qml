import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// One search result: the poster beside the cleaned title, year, kind, length,
// VJ, up to three genres, rating and views. It opens the title's details.
FocusableWidget {
    id: row

    property var title: ({})
    readonly property bool film: SearchResultTexts.isFilm(title)
    readonly property string vj: SearchResultTexts.vjName(title)
    readonly property var genres: SearchResultTexts.genreChips(title.genre)
    readonly property string rating: SearchResultTexts.ratingText(title)
    readonly property string views: SearchResultTexts.viewsText(title)

    objectName: "searchResult"
    radius: 12
    height: 122
    onTapped: RowNavigation.openDetails(title)

    Accessible.role: Accessible.Button
    Accessible.name: SearchResultTexts.accessibleLabel(title)
    Accessible.description: "Tap to view details"

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        radius: 12
        color: "#1E1E1E"
    }

    Rectangle {
        id: posterBox
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 76
        height: 110 - 12
        radius: 8
        color: "#2B2B2B"
        clip: true
        Image {
            id: poster
            anchors.fill: parent
            source: row.title.thumbnail_medium || ""
            asynchronous: true
            fillMode: Image.PreserveAspectCrop
            sourceSize.width: 152
            sourceSize.height: 196
        }
        Column {
            anchors.centerIn: parent
            visible: poster.status === Image.Loading
            spacing: 4
            BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; width: 20; height: 20; running: parent.visible }
            Text { text: "Loading..."; color: "#9E9E9E"; font.pixelSize: 10 }
        }
        Column {
            anchors.centerIn: parent
            visible: poster.status === Image.Error || poster.source == ""
            spacing: 4
            AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "film"; color: "#9E9E9E"; size: 24 }
            Text { text: "No Image"; color: "#9E9E9E"; font.pixelSize: 10 }
        }
    }

    Column {
        anchors.left: posterBox.right
        anchors.leftMargin: 12
        anchors.right: playIcon.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Text {
            objectName: "resultTitle"
            width: parent.width
            text: SearchResultTexts.cleanTitle(row.title)
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 16
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Row {
            spacing: 6
            Rectangle {
                width: yearText.implicitWidth + 10; height: 18; radius: 4
                color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.2)
                Text { id: yearText; anchors.centerIn: parent; text: SearchResultTexts.yearBadgeNow(row.title); color: Theme.accent; font.pixelSize: 11 }
            }
            Rectangle {
                width: kindText.implicitWidth + 10; height: 18; radius: 4
                color: row.film ? "#334CAF50" : "#33FF9800"
                Text { id: kindText; anchors.centerIn: parent; text: row.film ? "Movie" : "Series"; color: row.film ? "#4CAF50" : "#FF9800"; font.pixelSize: 11 }
            }
            Text {
                visible: row.film
                anchors.verticalCenter: parent.verticalCenter
                text: row.title.duration + "min"
                color: "#9E9E9E"
                font.pixelSize: 11
            }
        }
        Row {
            spacing: 4
            AppIcon { name: "person"; color: "#9E9E9E"; size: 14 }
            Text {
                text: "VJ " + (row.vj.length > 0 ? row.vj : "Unknown")
                textFormat: Text.PlainText
                color: "#9E9E9E"
                font.pixelSize: 13
                elide: Text.ElideRight
            }
        }
        Flow {
            visible: row.genres.length > 0
            width: parent.width
            spacing: 6
            Repeater {
                model: row.genres
                Rectangle {
                    required property string modelData
                    width: genreText.implicitWidth + 10
                    height: 18
                    radius: 4
                    color: "#33FFFFFF"
                    Text { id: genreText; anchors.centerIn: parent; text: parent.modelData; textFormat: Text.PlainText; color: "#BDBDBD"; font.pixelSize: 11 }
                }
            }
        }
        Row {
            visible: row.rating.length > 0 || row.views.length > 0
            spacing: 8
            Row {
                visible: row.rating.length > 0
                spacing: 3
                AppIcon { name: "star"; color: "#FFC107"; size: 13 }
                Text { text: row.rating; color: "#9E9E9E"; font.pixelSize: 12 }
            }
            Row {
                visible: row.views.length > 0
                spacing: 3
                AppIcon { name: "eye"; color: "#9E9E9E"; size: 13 }
                Text { text: row.views; color: "#9E9E9E"; font.pixelSize: 12 }
            }
        }
    }

    AppIcon {
        id: playIcon
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "play-circle-outline"
        color: Theme.accent
        size: 24
    }
}
