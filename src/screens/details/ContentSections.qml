import QtQuick
import RudavizEzArizi

// Everything below the hero and the actions: the overview (narrow layout
// only), the cast, the trailer card, and for a film "More Like This", for a
// series "Episodes" and "Related Series"; a series in maintenance shows
// nothing of its content list.
Column {
    id: sections

    property MovieDetailScreenState detail
    property bool desktop: false

    // A season was chosen in the narrow list.
    signal seasonChosen()

    spacing: 24

    component Heading: Item {
        property string title
        width: sections.width
        height: sections.desktop ? 44 : 32
        Text {
            visible: sections.desktop
            text: parent.title
            color: Theme.accent
            font.pixelSize: 28
            font.bold: true
        }
        SectionHeader { visible: !sections.desktop; width: parent.width; title: parent.title }
    }

    Rectangle {
        objectName: "overviewBox"
        visible: !sections.desktop
        width: parent.width
        height: overview.implicitHeight + 32
        radius: 12
        color: "#1AFFFFFF"
        border.color: "#33FFFFFF"
        Text {
            id: overview
            anchors.fill: parent
            anchors.margins: 16
            text: sections.detail.hero.overview || "No overview available"
            color: "white"
            font.pixelSize: 15
            lineHeight: 1.3
            wrapMode: Text.Wrap
        }
    }

    CastList {
        width: parent.width
        visible: sections.detail.hasCast && members.length > 0
        detail: sections.detail
    }

    TrailerCard {
        width: parent.width
        visible: (sections.detail.trailer.url || "").length > 0
        detail: sections.detail
    }

    // A film, in or out of maintenance.
    Column {
        visible: sections.detail.isMovie
        width: parent.width
        spacing: 12
        Heading { title: "More Like This" }
        RelatedRowSlide { width: parent.width; items: sections.detail.similarContent; showGrid: true }
    }

    // A series, unless in maintenance.
    Column {
        visible: !sections.detail.isMovie && !sections.detail.isInMaintenance
        width: parent.width
        spacing: 16
        Heading { title: "Episodes" }
        Text {
            visible: sections.detail.seasonChips.length === 0
            text: "Seasons will be published soon"
            color: "#9E9E9E"
            font.pixelSize: 15
        }
        Loader {
            width: parent.width
            active: sections.detail.seasonChips.length > 0
            sourceComponent: sections.desktop ? desktopEpisodes : narrowEpisodes
        }
        Item {
            width: parent.width
            height: sections.desktop ? 44 : 48
            Text {
                visible: sections.desktop
                text: "Related Series"
                color: Theme.accent
                font.pixelSize: 28
                font.bold: true
            }
            Column {
                visible: !sections.desktop
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Related Series"; color: "white"; font.pixelSize: 22; font.bold: true }
                Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: sections.width / 2; height: 2; color: Theme.accent }
            }
        }
        RelatedRowSlide { width: parent.width; items: sections.detail.similarContent; showGrid: !sections.desktop }
    }

    Component {
        id: narrowEpisodes
        EpisodeList { detail: sections.detail; onSeasonChosen: sections.seasonChosen() }
    }
    Component {
        id: desktopEpisodes
        DesktopEpisodeList { detail: sections.detail }
    }
}
