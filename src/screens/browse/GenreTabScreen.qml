import QtQuick
import RudavizEzArizi

// The films or series tab: the featured slideshow, a header with the number
// of genres, then one row per genre; near the end of the list every genre
// loads its next page.
Rectangle {
    id: screen

    property alias films: logic.films
    property string loadingKey
    property string slideshowKey
    property string headerIcon
    property color headerColor
    readonly property bool wide: BrowseLayout.isDesktop(width)
    readonly property var controller: logic.controller

    color: "#121212"
    // The tab shown takes the keyboard: Up and Down scroll its list.
    onVisibleChanged: if (visible) navigation.takeFocus()

    GenreTabScreenState { id: logic }

    HomeLoadingScreen {
        objectName: screen.loadingKey
        anchors.fill: parent
        visible: !screen.controller || screen.controller.isLoading
    }

    TVNavigationArea {
        id: navigation
        anchors.fill: parent
        anchors.topMargin: screen.wide ? 100 : 110
        visible: screen.controller && !screen.controller.isLoading
        flickable: list
        onVisibleChanged: takeFocus()
        onWidthChanged: takeFocus()

        ListView {
            id: list
            objectName: "genreList"
            anchors.fill: parent
            anchors.leftMargin: screen.wide ? 16 : 0
            anchors.rightMargin: screen.wide ? 16 : 0
            clip: true
            cacheBuffer: 600
            reuseItems: true
            keyNavigationEnabled: false
            // The slideshow and header first, then one row per genre.
            model: screen.controller ? screen.controller.genres.length + 1 : 0
            onContentYChanged: logic.scrolled(contentY - originY, Math.max(0, contentHeight - height))
            onDragEnded: if (contentY < originY - 80) logic.refresh()

            delegate: ListRowSlot {
                // The header: the slideshow, its gap and the 56 px title line.
                placeholderHeight: index === 0
                                   ? BrowseLayout.contentSlideshowHeight(screen.Window.width, screen.Window.height) + 68
                                   : rowOfCardsHeight
                sourceComponent: index === 0 ? headerItem : genreItem
            }
        }
    }

    Component {
        id: headerItem
            Column {
                width: parent ? parent.width : 0
                spacing: 12
                ContentBannerSlideshow {
                    objectName: screen.slideshowKey
                    width: parent.width
                    height: implicitHeight
                    items: screen.controller ? screen.controller.featured : []
                }
                Item {
                    width: parent.width
                    height: 56
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        Rectangle {
                            width: 40
                            height: 40
                            radius: 10
                            color: Qt.rgba(screen.headerColor.r, screen.headerColor.g, screen.headerColor.b, 0.2)
                            AppIcon { anchors.centerIn: parent; name: screen.headerIcon; color: screen.headerColor; size: 24 }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: logic.headerTitle
                            color: "white"
                            font.bold: true
                            font.pixelSize: screen.wide ? 28 : 22
                        }
                    }
                    Rectangle {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: genresLabel.implicitWidth + 24
                        height: 28
                        radius: 14
                        color: "#1AFFFFFF"
                        Text {
                            id: genresLabel
                            objectName: "genresLabel"
                            anchors.centerIn: parent
                            text: logic.genresLabel(screen.controller ? screen.controller.genres.length : 0)
                            color: "white"
                            font.pixelSize: 12
                        }
                    }
                }
            }
    }

    Component {
        id: genreItem
        HomeCategorySection {
            readonly property int row: parent ? parent.index - 1 : -1
            readonly property string genre: screen.controller && row >= 0 && row < screen.controller.genres.length
                                            ? screen.controller.genres[row] : ""
            objectName: "genreRow"
            width: parent ? parent.width : 0
            height: implicitHeight
            titles: genre.length > 0 ? logic.modelForGenre(genre) : []
            title: genre
            rowId: logic.rowPrefix + genre
            contentType: logic.contentType
        }
    }
}
