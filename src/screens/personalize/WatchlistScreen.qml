import RudavizEzArizi

// The titles the user keeps to watch later.
PersonalListPage {
    kind: PersonalListScreenState.Watchlist
    heading: "Watchlist"
    chipIcon: "bookmark-filled"
    chipColors: ["#0D47A1", "#1976D2"]
    emptyIcon: "bookmark"
    emptyHeading: "Your Watchlist is Empty"
    emptyText: "Add movies and series to your watchlist\nto keep track of what you want to watch"
}
