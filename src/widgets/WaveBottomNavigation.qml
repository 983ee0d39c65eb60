import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects
import RudavizEzArizi

// The phone layout's bottom bar: items side by side in equal widths, the
// selected one's icon lifted in a filled circle over a translucent band with a
// wave-shaped dip under it that slides to a newly selected item. The caller
// keeps the selection: it passes `currentIndex` (-1 for none) and receives
// `tapped(index)`.
Item {
    id: bar

    property int currentIndex: -1
    property list<WaveBottomNavItem> items
    property color backgroundColor: "black"
    property color selectedColor: Theme.accent
    property color unselectedColor: "#99FFFFFF"

    signal tapped(int index)

    readonly property real itemWidth: width / Math.max(1, items.length)
    // The item position the dip rests under (0 = first item); it moves from
    // the old index to the new one when the selection changes.
    property real position: 0
    readonly property real dipCentre: position * itemWidth + itemWidth / 2
    readonly property real dipReach: 1.2 * itemWidth
    readonly property int dipDepth: 25

    property int shownIndex: -1
    Component.onCompleted: {
        shownIndex = currentIndex
        position = Math.max(0, currentIndex)
    }
    onCurrentIndexChanged: {
        slide.stop()
        slide.from = Math.max(0, shownIndex)
        slide.to = Math.max(0, currentIndex)
        position = slide.from
        shownIndex = currentIndex
        if (currentIndex >= 0)
            slide.start()
    }

    implicitHeight: 80

    NumberAnimation {
        id: slide
        target: bar
        property: "position"
        duration: 300
        easing.type: Easing.OutQuad
    }

    // Shadows are drawn beside what casts them, so that the bar stays where
    // effects cannot be drawn.
    DropShadow {
        anchors.fill: background
        source: background
        verticalOffset: -2
        radius: 10
        samples: 21
        color: "#1F000000"
    }

    Rectangle {
        id: background
        anchors.fill: parent
        color: bar.backgroundColor
    }

    Shape {
        id: band
        objectName: "waveBand"
        anchors.fill: parent
        visible: bar.currentIndex >= 0

        ShapePath {
            strokeWidth: -1
            fillColor: Qt.rgba(bar.selectedColor.r, bar.selectedColor.g, bar.selectedColor.b, 0.15)
            startX: 0
            startY: 0
            PathLine { x: bar.dipCentre - bar.dipReach; y: 0 }
            PathCubic {
                control1X: bar.dipCentre - bar.dipReach / 2; control1Y: 0
                control2X: bar.dipCentre - bar.dipReach / 2; control2Y: bar.dipDepth
                x: bar.dipCentre; y: bar.dipDepth
            }
            PathCubic {
                control1X: bar.dipCentre + bar.dipReach / 2; control1Y: bar.dipDepth
                control2X: bar.dipCentre + bar.dipReach / 2; control2Y: 0
                x: bar.dipCentre + bar.dipReach; y: 0
            }
            PathLine { x: band.width; y: 0 }
            PathLine { x: band.width; y: band.height }
            PathLine { x: 0; y: band.height }
            PathLine { x: 0; y: 0 }
        }
    }

    Row {
        anchors.fill: parent

        Repeater {
            model: bar.items

            delegate: FocusableWidget {
                id: entry

                required property int index
                required property WaveBottomNavItem modelData
                readonly property bool selected: index === bar.currentIndex

                objectName: "waveItem" + index
                width: bar.itemWidth
                height: bar.height
                radius: 12
                handlesKeys: false
                onTapped: bar.tapped(index)

                Column {
                    anchors.centerIn: parent
                    spacing: 2

                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 40
                        height: 40
                        transform: Translate {
                            y: entry.selected ? -15 : 0
                            Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
                        }

                        DropShadow {
                            anchors.fill: holder
                            source: holder
                            visible: entry.selected
                            verticalOffset: 4
                            radius: 8
                            samples: 17
                            color: Qt.rgba(bar.selectedColor.r, bar.selectedColor.g, bar.selectedColor.b, 0.4)
                        }

                        Rectangle {
                            id: holder
                            anchors.fill: parent
                            radius: 20
                            color: entry.selected ? bar.selectedColor : "transparent"
                            Behavior on color { ColorAnimation { duration: 300; easing.type: Easing.OutCubic } }

                            Loader {
                                anchors.centerIn: parent
                                sourceComponent: entry.selected ? entry.modelData.activeIcon : entry.modelData.icon
                                onLoaded: {
                                    item.size = 24
                                    item.color = Qt.binding(() => entry.selected ? "white" : bar.unselectedColor)
                                }
                            }
                        }
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: entry.modelData.label
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: entry.selected ? Font.DemiBold : Font.Medium
                        color: entry.selected ? bar.selectedColor : bar.unselectedColor
                        opacity: entry.selected ? 1 : 0.6
                        Behavior on opacity { NumberAnimation { duration: 200 } }
                    }
                }
            }
        }
    }
}
