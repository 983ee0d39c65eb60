import QtQuick
import QtQuick.Window
import RudavizEzArizi

// Full screen for a player: the window goes full screen and back, and is
// windowed again when the player goes.
QtObject {
    id: mode

    // A player's state: anything with isFullScreen and its change signal.
    required property QtObject screenState
    property Window window

    function apply() {
        if (!window)
            return
        if (screenState.isFullScreen)
            window.showFullScreen()
        else if (window.visibility === Window.FullScreen)
            window.showNormal()
    }

    property Connections watcher: Connections {
        target: mode.screenState
        function onIsFullScreenChanged() { mode.apply() }
    }
    Component.onDestruction: {
        if (window && window.visibility === Window.FullScreen)
            window.showNormal()
    }
}
