import QtQuick
import RudavizEzArizi

// The downloads screen opened from the Personalize menu: a second instance
// of the shell's Downloads tab, on a page with a back arrow.
RoutePage {
    id: page
    objectName: "downloadsPage"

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

    DownloadScreen {
        anchors.fill: parent
        showBack: true
        focus: true
    }
}
