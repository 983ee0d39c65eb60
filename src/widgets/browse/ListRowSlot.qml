import QtQuick
import RudavizEzArizi

// One entry of a vertical list of rows. Its row is made over the frames after
// the entry comes into view, not in the frame that shows it, so that showing
// a list of rows of cards never stops the UI thread for long; until then the
// entry keeps the height a row usually has. The row sees the entry's `index`
// through its parent, as a plain delegate would.
Item {
    id: slot

    required property int index
    property alias sourceComponent: row.sourceComponent
    property real placeholderHeight: 0
    // About the height of a titled row of cards: its title line, its cards
    // and the gap below.
    readonly property real rowOfCardsHeight: BrowseLayout.rowSlide(width).height + 56

    width: ListView.view ? ListView.view.width : 0
    height: row.item ? row.item.height : placeholderHeight

    Loader {
        id: row
        readonly property int index: slot.index
        width: slot.width
        asynchronous: true
    }
}
