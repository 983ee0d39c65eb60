import QtQuick
import RudavizEzArizi

// The keys of a sheet over the page: the arrows move among the sheet's
// controls, Select activates the focused one and Back closes the sheet
// alone, never the page below it. The sheet's controls leave their keys to it.
FocusScope {
    id: keys

    // The sheet to close on Back (a Popup).
    property var sheet

    Keys.onPressed: (event) => {
        const action = KeyboardNavigationHelper.actionFor(event.key, event.isAutoRepeat)
        const focused = keys.Window.activeFocusItem
        switch (action) {
        case KeyboardNavigationHelper.Back:
            keys.sheet.close()
            event.accepted = true
            break
        case KeyboardNavigationHelper.Select:
            event.accepted = KeyboardNavigationHelper.activateCurrentFocus(keys)
            break
        case KeyboardNavigationHelper.Up:
        case KeyboardNavigationHelper.Down:
        case KeyboardNavigationHelper.Left:
        case KeyboardNavigationHelper.Right:
            if (focused)
                KeyboardNavigationHelper.navigateInDirection(focused, action)
            event.accepted = true
            break
        case KeyboardNavigationHelper.Inert:
            event.accepted = true
            break
        }
    }
}
