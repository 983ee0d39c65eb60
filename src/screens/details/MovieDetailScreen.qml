import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The details of one film or series, fetched by the route's id: the loading
// view until the title arrives, then the hero (narrow below 900 px, desktop
// from 900 px), the actions and the sections below, under a transparent bar.
RoutePage {
    id: page

    readonly property bool desktop: width >= 900

    background: Rectangle { color: "black" }

    MovieDetailScreenState {
        id: screenState
        objectName: "movieDetailState"
        titleId: page.route ? page.route.parameter("id") : ""
    }

    IconOnlyLoadingScreen {
        objectName: "loading_screen"
        anchors.fill: parent
        visible: !screenState.loaded || hero.status !== Loader.Ready
    }

    TVNavigationArea {
        id: area
        objectName: "detailsArea"
        anchors.fill: parent
        flickable: scroller
        visible: screenState.loaded

        Flickable {
            id: scroller
            objectName: "detailsScroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            function scrollToTop() {
                toTop.stop()
                toTop.start()
            }
            NumberAnimation {
                id: toTop
                target: scroller
                property: "contentY"
                to: 0
                duration: 500
                easing.type: Easing.OutCubic
            }

            Column {
                id: column
                width: scroller.width

                // The hero and the sections are made over the frames after
                // the page is pushed or the title arrives, so that opening a
                // title never stops the UI thread for long; the loading view
                // stays until the hero is there.
                Loader {
                    id: hero
                    width: parent.width
                    active: screenState.loaded
                    asynchronous: true
                    sourceComponent: page.desktop ? desktopHero : mobileHero
                }

                Item {
                    width: parent.width
                    height: below.height + 32
                    Rectangle {
                        anchors.fill: parent
                        gradient: Gradient {
                            GradientStop { position: 0; color: "transparent" }
                            GradientStop { position: 0.15; color: "black" }
                        }
                    }
                    Loader {
                        id: below
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: page.desktop ? 32 : 16
                        asynchronous: true
                        sourceComponent: belowHero
                    }
                }
            }
        }

        // Over the hero, and reached by the keys like the rest of the page.
        DetailAppBar {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            detail: screenState
        }
    }

    Component {
        id: belowHero
        Column {
            spacing: 24
            MediaActionButtons {
                width: parent.width
                visible: !page.desktop && !screenState.isInMaintenance
                detail: screenState
            }
            ContentSections {
                width: parent.width
                detail: screenState
                desktop: page.desktop
                onSeasonChosen: scroller.scrollToTop()
            }
        }
    }
    Component {
        id: mobileHero
        MobileHeroSection { detail: screenState; pictureHeight: page.height * 2 / 3 }
    }
    Component {
        id: desktopHero
        DesktopHeroSection { detail: screenState; backdropHeight: page.height * 0.95 }
    }

    // The page's keys start working once the title is shown.
    Connections {
        target: screenState
        function onMovieDataChanged() {
            if (!area.activeFocus)
                Qt.callLater(area.takeFocus)
        }
    }

    // Keeps the focused control in sight as the focus walks down the page.
    Connections {
        target: page.Window.window
        function onActiveFocusItemChanged() {
            const item = page.Window.window ? page.Window.window.activeFocusItem : null
            if (!item || !screenState.loaded)
                return
            for (let at = item; at; at = at.parent) {
                if (at === scroller.contentItem) {
                    const top = item.mapToItem(scroller.contentItem, 0, 0).y
                    const bottom = top + item.height
                    const margin = 72
                    let target = scroller.contentY
                    if (top - margin < scroller.contentY)
                        target = top - margin
                    else if (bottom + margin > scroller.contentY + scroller.height)
                        target = bottom + margin - scroller.height
                    scroller.contentY = Math.max(0, Math.min(target, scroller.contentHeight - scroller.height))
                    return
                }
            }
        }
    }
}
