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
        function takeFocus() {
            if (visible && screen.visible && width > 0 && height > 0)
                forceActiveFocus()
        }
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
            model: screen.controller ? screen.controller.genres.length : 0
            onContentYChanged: logic.scrolled(contentY - originY, Math.max(0, contentHeight - height))
            onDragEnded: if (contentY < originY - 80) logic.refresh()

            header: Column {
                width: list.width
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

            // The header above is the list's first item; genre rows follow.
            delegate: HomeCategorySection {
                required property int index
                readonly property string genre: screen.controller && index < screen.controller.genres.length
                                                ? screen.controller.genres[index] : ""
                objectName: "genreRow"
                width: ListView.view.width
                height: implicitHeight
                titles: genre.length > 0 ? logic.modelForGenre(genre) : []
                title: genre
                rowId: logic.rowPrefix + genre
                contentType: logic.contentType
            }
        }
    }
}
