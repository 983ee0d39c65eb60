import QtQuick
import RudavizEzArizi

// The downloads screen opened from the Personalize menu: a second instance
// of the shell's Downloads tab, on a page with a back arrow.
RoutePage {
    id: page

    Keys.onPressed: (event) => {
        // A held key acts once: its repeats stop here.
        if (event.isAutoRepeat) {
            event.accepted = KeyboardNavigationHelper.actionFor(event.key) !== KeyboardNavigationHelper.NoAction
            return
        }
        if (KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat) === KeyboardNavigationHelper.Back)
            event.accepted = KeyboardNavigationHelper.back()
    }
    Component.onCompleted: Qt.callLater(() => page.forceActiveFocus())

    PersonalPageBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Downloads"
    }
    DownloadScreen {
        anchors.fill: parent
        anchors.topMargin: bar.height
    }
}
