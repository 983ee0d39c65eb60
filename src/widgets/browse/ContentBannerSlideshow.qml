import QtQuick
import RudavizEzArizi

// The featured slideshow of the films and series tabs: one full-width slide
// per title, the next every 5 s when there is more than one (decided when
// the slideshow is made). A slide and its "Play" open the title's details.
Item {
    id: slideshow

    property var items: []
    readonly property bool desktop: BrowseLayout.isDesktop(Window.width)

    visible: items.length > 0
    implicitHeight: visible ? BrowseLayout.contentSlideshowHeight(Window.width, Window.height) : 0

    SlideshowState {
        id: logic
        count: slideshow.items.length
        interval: 5000
        maxDots: 0
        Component.onCompleted: start(true)
        onAdvanced: (index) => pages.currentIndex = index
    }

    ListView {
        id: pages
        objectName: "slideshowPages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 800
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: slideshow.items
        keyNavigationEnabled: false
        reuseItems: true
        onCurrentIndexChanged: logic.currentIndex = currentIndex

        delegate: Item {
            id: slide
            required property int index
            required property var modelData
            readonly property var item: modelData || ({})
            readonly property var year: TitleTexts.slideshowYear(item)
            width: pages.width
            height: pages.height

            PosterImage {
                anchors.fill: parent
                source: slide.item.cover || slide.item.thumbnail_medium || ""
                verticalAlignment: Image.AlignTop
                placeholderColor: "#212121"
                failureColor: "#9E9E9E"
                failureIconSize: 48
            }
            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.4; color: "#33000000" }
                    GradientStop { position: 1; color: "#80000000" }
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: RowNavigation.openSlide(slide.item)
            }

            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: slideshow.desktop ? 60 : 24
                anchors.rightMargin: slideshow.desktop ? Window.width * 0.4 : 24
                anchors.bottomMargin: slideshow.desktop ? 48 : 24

                Text {
                    width: parent.width
                    text: slide.item.name || slide.item.title || "Unknown Title"
                    color: "white"
                    font.pixelSize: slideshow.desktop ? 56 : 32
                    font.weight: 900
                    font.letterSpacing: -1
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Item { width: 1; height: 12 }
                Row {
                    width: parent.width
                    spacing: 8
                    Badge {
                        visible: slide.year.shown
                        text: slide.year.text
                        fill: "transparent"
                        outline: "#B3FFFFFF"
                        size: 12
                        implicitWidth: Math.max(16, implicitContentWidth)
                        readonly property real implicitContentWidth: (text.length > 0 ? text.length * 8 : 0) + 12
                    }
                    Text {
                        readonly property string vj: TitleTexts.vjName(slide.item)
                        visible: vj.length > 0
                        text: vj
                        color: "white"
                        font.pixelSize: 14
                        font.weight: 600
                        elide: Text.ElideRight
                    }
                }
                Item { width: 1; height: 16 }
                Text {
                    width: parent.width
                    visible: text.length > 0
                    text: slide.item.overview ? String(slide.item.overview) : ""
                    color: "white"
                    font.pixelSize: 14
                    lineHeight: 1.4
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                }
                Item { width: 1; height: 20 }
                FocusableWidget {
                    objectName: "slideshowPlay"
                    width: parent.width
                    height: 52
                    radius: 8
                    onTapped: {
                        if (RowNavigation.detailsRoute(slide.item).length > 0)
                            RowNavigation.openDetails(slide.item)
                    }
                    Rectangle { anchors.fill: parent; radius: 8; color: "white" }
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "play"; color: "black"; size: 28 }
                        Text { anchors.verticalCenter: parent.verticalCenter; text: "Play"; color: "black"; font.pixelSize: 16; font.bold: true }
                    }
                }
                Item { width: 1; height: 12 }
                Row {
                    height: 20
                    visible: genres.count > 0
                    Repeater {
                        id: genres
                        model: TitleTexts.slideshowGenres(slide.item)
                        delegate: Text {
                            required property var modelData
                            visible: modelData.name.length > 0
                            text: modelData.name + (modelData.bullet ? " •" : "") + "  "
                            color: "#B3FFFFFF"
                            font.pixelSize: 12
                            font.weight: 500
                        }
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 16
                visible: slideshow.items.length > 1
                Repeater {
                    model: slideshow.items.length > 1 ? slideshow.items.length : 0
                    delegate: Item {
                        required property int index
                        width: 16
                        height: 8
                        Rectangle {
                            anchors.centerIn: parent
                            width: 8
                            height: 8
                            radius: 4
                            color: parent.index === logic.currentIndex ? "white" : "#66FFFFFF"
                        }
                    }
                }
            }
        }
    }
}
