import QtQuick
import RudavizEzArizi

// Stands in for a screen that is not built yet: shows its name and the
// parameters it was opened with.
RoutePage {
    id: page

    property string screenName

    Column {
        anchors.centerIn: parent
        spacing: 8
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            textStyle: Theme.headlineSmall
            text: page.screenName
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            color: Theme.grey
            text: page.route ? page.route.name : ""
        }
        Repeater {
            model: page.route ? Object.keys(page.route.parameters) : []
            delegate: ThemedText {
                required property string modelData
                anchors.horizontalCenter: parent.horizontalCenter
                text: modelData + ": " + page.route.parameters[modelData]
            }
        }
    }
}
