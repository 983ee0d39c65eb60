import QtQuick
import RudavizEzArizi

// Stands in for a tab screen of the shell that is not built yet: shows its
// name over the shell's background.
Item {
    id: tab

    property string screenName

    ThemedText {
        anchors.centerIn: parent
        textStyle: Theme.headlineSmall
        text: tab.screenName
    }
}
