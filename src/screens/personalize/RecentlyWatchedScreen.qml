import RudavizEzArizi

// The recently watched titles, newest first, with clearing the whole list.
PersonalListPage {
    kind: PersonalListScreenState.RecentlyWatched
    heading: "Recently Watched"
    chipIcon: "history"
    chipColors: ["#6A1B9A", "#AB47BC"]
    emptyIcon: "history"
    emptyHeading: "No Recently Watched Content"
    emptyText: "Start watching movies and series\nto see your viewing history here"
    offersClearAll: true
}
