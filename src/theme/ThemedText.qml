import QtQuick
import RudavizEzArizi

// Text in one style of the theme's type scale, in the theme's text colour.
Text {
    property var textStyle: Theme.bodyMedium

    color: Theme.textColor
    font.family: Theme.fontFamily
    font.pixelSize: textStyle.size
    font.weight: textStyle.weight
    font.letterSpacing: textStyle.spacing
    lineHeight: textStyle.height
    lineHeightMode: Text.ProportionalHeight
}
