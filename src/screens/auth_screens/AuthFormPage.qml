import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The page both account forms share: the dark background, the title, logo
// and key hint over the form, compact below a width of 600, scrolling when
// the window is short. Its ring of five controls follows the form state:
// the arrow keys and Enter reach the state, which moves the focus.
RoutePage {
    id: page

    property string heading
    // An AuthFormState.
    property var formState
    // The five ring members, in ring order.
    property var ring: []
    default property alias form: formColumn.data

    readonly property bool compact: width > 0 && width < 600
    readonly property real sidePadding: compact ? 30 : 60
    readonly property real controlWidth: Math.max(0, Math.min(compact ? 300 : 400,
                                                              width - 2 * sidePadding))

    background: Rectangle { color: "#0A0A0A" }

    Keys.onPressed: (event) => {
        event.accepted = page.formState.handleKey(event.key, event.isAutoRepeat)
    }

    Connections {
        target: page.formState
        function onFocusRequested(position) { page.ring[position].forceActiveFocus() }
    }

    function keepVisible(item) {
        const top = item.mapToItem(content, 0, 0).y
        if (top - 16 < scroller.contentY)
            scroller.contentY = Math.max(0, top - 16)
        else if (top + item.height + 16 > scroller.contentY + scroller.height)
            scroller.contentY = Math.min(scroller.contentHeight - scroller.height,
                                         top + item.height + 16 - scroller.height)
    }

    Component.onCompleted: {
        for (let i = 0; i < ring.length; ++i) {
            const position = i
            const member = ring[i]
            member.activeFocusChanged.connect(() => {
                if (member.activeFocus) {
                    page.formState.currentFocusIndex = position
                    page.keepVisible(member)
                }
            })
        }
        // The e-mail or name field takes the focus once the page is shown.
        Qt.callLater(() => page.ring[0].forceActiveFocus())
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.DragAndOvershootBounds
        ScrollBar.vertical: ScrollBar { }

        Column {
            id: content
            width: scroller.width
            topPadding: 50
            bottomPadding: 32

            Text {
                objectName: "heading"
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.heading
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: page.compact ? 24 : 32
                font.weight: Font.Bold
            }
            Item { width: 1; height: 24 }
            Image {
                anchors.horizontalCenter: parent.horizontalCenter
                height: page.compact ? 60 : 80
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                source: Assets.url("images/orvex.png")
                sourceSize.height: 160
            }
            Item { width: 1; height: 24 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, page.width - 2 * page.sidePadding)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Use arrow keys to navigate, Enter to select"
                color: "#BDBDBD"
                font.family: Theme.fontFamily
                font.pixelSize: page.compact ? 16 : 20
            }
            Item { width: 1; height: 32 }
            Column {
                id: formColumn
                anchors.horizontalCenter: parent.horizontalCenter
                width: page.controlWidth
            }
        }
    }
}
