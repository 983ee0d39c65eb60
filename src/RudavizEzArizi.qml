import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The application window: the navigation stack, and above it the snack bars
// and dialogs. Keys that no screen took arrive at the root handler.
ApplicationWindow {
    id: window

    // The first size fits the screen's available area; the screens lay out
    // for the width they get.
    readonly property size firstSize: WindowFit.firstSize(Qt.size(1280, 800))
    width: firstSize.width
    height: firstSize.height
    visible: true
    title: "rudavizezarizi"
    color: Theme.background
    locale: Qt.locale("en_US")

    RudavizEZAriziAppState {
        id: appState
    }

    Component.onCompleted: {
        appState.initState()
        appState.build()
    }

    FocusScope {
        id: keyRoot
        anchors.fill: parent
        focus: true

        Keys.onPressed: (event) => {
            event.accepted = appState.handleTVRemoteInput(event.key)
        }

        RouteStackView {
            id: routes
            anchors.fill: parent
            focus: true
        }

        SnackBarHost {
            queue: Feedback.messenger
        }

        SnackBarHost {
            queue: Feedback.titled
        }

        DialogHost {
            id: dialogs
        }

        FilePickerHost {
        }

        Connections {
            target: Feedback.dialogs
            // Once the last dialog has closed, the page gets the keyboard back.
            function onDialogsChanged() {
                if (Feedback.dialogs.dialogs.length === 0)
                    routes.forceActiveFocus()
            }
        }
    }
}
