import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// A page of text that presents the service.
RoutePage {
    id: page

    Component.onCompleted: Qt.callLater(() => page.forceActiveFocus())
    StackView.onActivated: Qt.callLater(() => page.forceActiveFocus())

    Keys.onPressed: (event) => {
        // A held key acts once: its repeats stop here.
        if (event.isAutoRepeat) {
            event.accepted = KeyboardNavigationHelper.actionFor(event.key) !== KeyboardNavigationHelper.NoAction
            return
        }
        const action = KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat)
        if (action === KeyboardNavigationHelper.Back) {
            event.accepted = KeyboardNavigationHelper.back()
        } else if (action === KeyboardNavigationHelper.Up || action === KeyboardNavigationHelper.Down) {
            scroller.flick(0, action === KeyboardNavigationHelper.Up ? 800 : -800)
            event.accepted = true
        }
    }

    PersonalPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "About Orvex"
        centredTitle: true
        textColor: Theme.accentLight
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.topMargin: bar.height
        contentWidth: width
        contentHeight: column.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { }

        Column {
            id: column
            width: Math.min(scroller.width - 40, 760)
            x: (scroller.width - width) / 2
            topPadding: 16
            bottomPadding: 32
            spacing: 16

            Text {
                objectName: "aboutHeading"
                text: "Welcome to Orvex"
                color: Theme.textColor
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.weight: Font.Bold
            }
            Repeater {
                model: [
                    "Orvex brings you locally produced films, series and exclusive content from the region we serve, with something for every taste: drama, comedy, action, romance and more, all in one place.",
                    "Our mission is to give local filmmakers, VJs and content creators a home where their work reaches the audience it deserves, and where their voices are heard.",
                    "We see ourselves as part of the local film industry: by watching here you help its storytellers grow, and you help new talent find its way to the screen.",
                    "The catalogue is updated regularly with new releases and trending shows, so there is always something new to discover.",
                    "Thank you for being part of our community. Your support keeps the stories coming."
                ]
                delegate: Text {
                    required property string modelData
                    width: column.width
                    wrapMode: Text.Wrap
                    text: modelData
                    color: "#BDBDBD"
                    lineHeight: 1.4
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                }
            }
        }
    }
}
