import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import RudavizEzArizi

// The home screen's slideshow of the first row's titles: a slide takes 85 %
// of the width with its neighbours shrunk at the sides, the next slide comes
// every 6 s, the texts fade in on every slide (the first one included), and
// at most five dots show where the slideshow stands. Every action of a slide
// opens the title's details.
Item {
    id: banner

    property var items: []
    readonly property bool desktop: BrowseLayout.isDesktop(Window.width)

    implicitHeight: BrowseLayout.homeBannerHeight(Window.width, Window.height)

    SlideshowState {
        id: logic
        count: banner.items.length
        interval: 6000
        maxDots: 5
        Component.onCompleted: start()
        onAdvanced: (index) => {
            pages.currentIndex = index
            fade.restart()
        }
    }

    NumberAnimation {
        id: fade
        target: banner
        property: "textOpacity"
        from: 0
        to: 1
        duration: 600
        easing.type: Easing.InOutQuad
    }
    property real textOpacity: 0
    Component.onCompleted: fade.restart()

    AppIcon {
        anchors.centerIn: parent
        visible: banner.items.length === 0
        name: "film"
        color: "#616161"
        size: 48
    }

    ListView {
        id: pages
        objectName: "bannerPages"
        visible: banner.items.length > 0
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        preferredHighlightBegin: width * 0.075
        preferredHighlightEnd: width * 0.925
        highlightMoveDuration: 1000
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: banner.items
        keyNavigationEnabled: false
        reuseItems: true
        onCurrentIndexChanged: {
            if (currentIndex !== logic.currentIndex) {
                logic.currentIndex = currentIndex
                fade.restart()
            }
        }

        delegate: Item {
            id: slide
            required property int index
            required property var modelData
            readonly property var item: modelData || ({})
            readonly property string poster: item.thumbnail_medium || ""
            width: pages.width * 0.85
            height: pages.height
            // The fractional page the view stands at shrinks the neighbours.
            scale: Math.max(0.9, Math.min(1.0, 1 - 0.08 * Math.abs(index - (pages.contentX + pages.preferredHighlightBegin) / width)))

            Item {
                id: frame
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                anchors.bottomMargin: 24
                clip: true

                PosterImage {
                    id: backdrop
                    anchors.fill: parent
                    source: slide.poster
                    loadingRing: false
                    failureIcon: ""
                    visible: false
                }
                FastBlur {
                    anchors.fill: parent
                    source: backdrop
                    radius: 40
                    visible: GraphicsInfo.api !== GraphicsInfo.Software
                }
                PosterImage {
                    anchors.fill: parent
                    source: slide.poster
                    fillMode: banner.desktop ? Image.PreserveAspectFit : Image.PreserveAspectCrop
                    placeholderColor: banner.desktop ? "transparent" : "#1F1F1F"
                    failureIcon: "error"
                    failureColor: "red"
                    failureIconSize: 48
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0; color: "transparent" }
                        GradientStop { position: 0.5; color: "#80000000" }
                        GradientStop { position: 1; color: "#F2000000" }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: RowNavigation.openDetails(slide.item)
                }

                Column {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: banner.desktop ? 64 : 24
                    anchors.rightMargin: banner.desktop ? 64 : 24
                    anchors.bottomMargin: banner.desktop ? 80 : 40
                    opacity: banner.textOpacity
                    spacing: 0

                    Row {
                        spacing: 8
                        Badge { text: "FEATURED"; fill: Theme.accent; size: 10; letterSpacing: 1 }
                        Badge { text: TitleTexts.bannerYear(slide.item); fill: "#33FFFFFF"; size: 11 }
                        Badge {
                            visible: slide.item.rating !== undefined && slide.item.rating !== null
                            text: String(slide.item.rating)
                            fill: "transparent"
                            outline: "#B3FFFFFF"
                            size: 11
                            icon: "star"
                        }
                    }
                    Item { width: 1; height: 12 }
                    Text {
                        objectName: "bannerTitle"
                        width: parent.width
                        text: (slide.item.title || "").toUpperCase()
                        color: "white"
                        font.pixelSize: banner.desktop ? 64 : 36
                        font.weight: 900
                        font.letterSpacing: -0.5
                        lineHeight: 0.9
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Item { width: 1; height: 8 }
                    Text {
                        readonly property string vj: TitleTexts.vjName(slide.item)
                        visible: vj.length > 0
                        text: "VJ: " + vj
                        color: Theme.accent
                        font.pixelSize: 14
                        font.weight: 600
                        font.letterSpacing: 1
                    }
                    Item { width: 1; height: 24 }
                    Row {
                        spacing: 12
                        BannerButton {
                            objectName: "bannerPlay"
                            text: "Play"
                            icon: "play"
                            filled: true
                            large: banner.desktop
                            onTapped: RowNavigation.openDetails(slide.item)
                        }
                        BannerButton {
                            text: "More Info"
                            icon: "info"
                            filled: false
                            large: banner.desktop
                            onTapped: RowNavigation.openDetails(slide.item)
                        }
                    }
                }
            }
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        visible: banner.items.length > 0
        Repeater {
            // At most five dots: the window moves with the current slide.
            model: logic.dotsCount
            delegate: Item {
                required property int index
                readonly property bool current: logic.dotsFirst + index === logic.currentIndex
                width: dot.width + 8
                height: 8
                Rectangle {
                    id: dot
                    anchors.centerIn: parent
                    width: parent.current ? 24 : 8
                    height: 8
                    radius: 4
                    color: parent.current ? "white" : "#66FFFFFF"
                    Behavior on width { NumberAnimation { duration: 300 } }
                }
            }
        }
    }
}
