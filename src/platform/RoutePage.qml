import QtQuick
import QtQuick.Controls
import RudavizEzArizi

// The base of every page on the navigation stack: it carries its route entry
// and hands it back to the Navigator once it has left the screen.
Page {
    id: page

    property RouteEntry route

    // The route's name, so that assistive tools read the navigation stack.
    Accessible.name: route ? route.name : ""

    background: Rectangle { color: Theme.background }
    StackView.onRemoved: Navigator.release(route)
}
