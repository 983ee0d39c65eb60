import QtQuick
import RudavizEzArizi

// Stands in for the "Personalize" menu until its entries are built; its
// logout control already works.
PlaceholderTab {
    id: more

    screenName: "MoreScreen"

    CustomElevatedButton {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        width: Math.min(parent.width - 48, 480)
        height: 48
        text: "Logout"
        color: "#FFEBEE"
        textColor: "#F44336"
        onPressed: AuthController.signOut()
    }
}
