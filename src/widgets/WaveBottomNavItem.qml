import QtQml

// One entry of the wave bottom bar: its icon, the icon it shows while it is
// selected, and its label. The icons are components that take the colour and
// size the bar gives them (properties `color` and `size`).
QtObject {
    property Component icon
    property Component activeIcon
    property string label
}
