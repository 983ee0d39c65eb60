import QtQuick
import RudavizEzArizi

// The narrow layout's hero: the title's picture across the width with the
// title, quick facts, statistics, chips and the continue-watching progress
// over its lower part.
Item {
    id: hero

    property MovieDetailScreenState detail
    property real pictureHeight: 500
    readonly property var facts: detail.hero

    height: pictureHeight

    PosterImage {
        anchors.fill: parent
        source: hero.facts.picture || ""
        failureIconSize: 48
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.dark ? Qt.rgba(0.07, 0.07, 0.07, 0.2) : "transparent" }
            GradientStop { position: 1; color: Theme.dark ? "#121212" : "white" }
        }
    }

    // The quality badge.
    Rectangle {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 72
        anchors.rightMargin: 16
        width: fourK.implicitWidth + 12
        height: 24
        radius: 4
        color: "#CC000000"
        border.color: "#80FFFFFF"
        Text { id: fourK; anchors.centerIn: parent; text: "4K"; color: "white"; font.pixelSize: 12; font.bold: true }
    }

    component StatChip: Row {
        property string icon
        property string label
        spacing: 4
        DetailIcon { anchors.verticalCenter: parent.verticalCenter; name: parent.icon; size: 14; color: "#FFC107" }
        Text { anchors.verticalCenter: parent.verticalCenter; text: parent.label; color: "white"; font.pixelSize: 13 }
    }

    component CompactChip: Rectangle {
        id: chip
        property string icon
        property string label
        property bool highlighted: false
        visible: label.length > 0
        width: chipRow.implicitWidth + 16
        height: 26
        radius: 13
        color: highlighted ? "#4D1976D2" : "#1FFFFFFF"
        border.width: highlighted ? 1 : 0
        border.color: Theme.accentLight
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 4
            DetailIcon { anchors.verticalCenter: parent.verticalCenter; name: chip.icon; size: 14 }
            Text { anchors.verticalCenter: parent.verticalCenter; text: chip.label; color: "white"; font.pixelSize: 12; font.weight: chip.highlighted ? Font.Bold : Font.Medium }
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 10

        Text {
            objectName: "heroTitle"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            text: hero.facts.title || ""
            color: "white"
            font.pixelSize: 30
            font.weight: Font.ExtraBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            style: Text.Raised
            styleColor: "#99000000"
        }
        QuickInfoBar { width: parent.width; hero: hero.facts }
        Rectangle {
            width: parent.width
            height: stats.implicitHeight + 16
            radius: 10
            color: "#66000000"
            Flow {
                id: stats
                anchors.fill: parent
                anchors.margins: 8
                spacing: 16
                StatChip { objectName: "statsRating"; icon: "star"; label: hero.facts.statsRating || "" }
                StatChip { objectName: "statsViews"; icon: "eye"; label: hero.facts.views || "0" }
                StatChip { objectName: "statsDuration"; icon: "clock"; label: hero.facts.duration || "" }
                StatChip { objectName: "statsYear"; icon: "calendar"; label: hero.facts.statsYear || "" }
            }
        }
        Flow {
            width: parent.width
            spacing: 8
            CompactChip { icon: "person"; label: hero.facts.vjName ? "VJ " + hero.facts.vjName : ""; highlighted: true }
            CompactChip { icon: "category"; label: hero.facts.firstGenre || "" }
            CompactChip { icon: "star-outline"; label: hero.facts.experience || "" }
        }
        Rectangle {
            id: progressBox
            objectName: "continueProgress"
            readonly property var entry: hero.detail.continueWatching
            visible: !!entry.caption
            width: parent.width
            height: visible ? 56 : 0
            radius: 10
            color: "#80000000"
            Column {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8
                Item {
                    width: parent.width
                    height: 20
                    Row {
                        spacing: 6
                        DetailIcon { name: "history"; size: 18; anchors.verticalCenter: parent.verticalCenter }
                        Text { objectName: "continueCaption"; text: progressBox.entry.caption || ""; color: "white"; font.pixelSize: 13; anchors.verticalCenter: parent.verticalCenter }
                    }
                    Text { anchors.right: parent.right; text: progressBox.entry.percent || ""; color: "white"; font.pixelSize: 13; font.bold: true }
                }
                Rectangle {
                    width: parent.width
                    height: 4
                    radius: 2
                    color: "#424242"
                    Rectangle { width: parent.width * (progressBox.entry.progress || 0); height: 4; radius: 2; color: "#1976D2" }
                }
            }
        }
    }
}
