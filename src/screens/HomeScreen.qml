import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The Discover tab: the banner of the first home row, the continue-watching
// section, then one titled row per further home row. Worked by keyboard:
// Up and Down scroll, Left and Right move between the cards and pills.
Rectangle {
    id: screen

    readonly property bool desktop: BrowseLayout.isDesktop(width)

    color: "#121212"
    // The tab shown takes the keyboard: Up and Down scroll its list.
    onVisibleChanged: if (visible) navigation.takeFocus()

    HomeScreenState { id: logic }

    HomeLoadingScreen {
        objectName: "home_loading_screen"
        anchors.fill: parent
        visible: logic.loading
    }

    TVNavigationArea {
        id: navigation
        anchors.fill: parent
        anchors.topMargin: screen.desktop ? 100 : 110
        visible: !logic.loading
        flickable: list
        onVisibleChanged: takeFocus()
        onWidthChanged: takeFocus()

        ListView {
            id: list
            objectName: "homeList"
            anchors.fill: parent
            anchors.leftMargin: screen.desktop ? 16 : 0
            anchors.rightMargin: screen.desktop ? 16 : 0
            topMargin: screen.desktop ? 16 : 0
            clip: true
            cacheBuffer: 600
            model: logic.rows.length
            keyNavigationEnabled: false
            // Pulling down past the top asks for the rows again.
            onDragEnded: if (contentY < originY - topMargin - 80) logic.refresh()

            delegate: ListRowSlot {
                placeholderHeight: index < 2 ? 0 : rowOfCardsHeight
                sourceComponent: index === 0 ? bannerItem : index === 1 ? personalItem : rowItem
            }
        }
    }

    Component {
        id: bannerItem
        Item {
            readonly property var row: logic.rows[0]
            width: parent ? parent.width : 0
            height: row ? banner.height : 0
            // A new set of titles gives a fresh banner (first slide, new timer).
            Loader {
                id: banner
                objectName: "homeBanner"
                property string key: logic.bannerKey
                width: parent.width
                active: !!parent.row
                onKeyChanged: { active = false; active = Qt.binding(() => !!parent.row) }
                height: item ? item.implicitHeight : 0
                sourceComponent: BannerWidget {
                    items: (logic.rows[0] && logic.rows[0].data) || []
                }
            }
        }
    }

    Component {
        id: personalItem
        HomeContinueWatching {
            width: parent ? parent.width : 0
            continueWatching: logic.continueWatching
            lastWatched: logic.lastWatched
        }
    }

    Component {
        id: rowItem
        HomeCategorySection {
            readonly property var row: logic.rows[parent ? parent.index : 0] || ({})
            objectName: "homeRow"
            width: parent ? parent.width : 0
            height: implicitHeight
            titles: row.data || []
            title: row.title || ""
            rowId: logic.rowId(row)
        }
    }
}
