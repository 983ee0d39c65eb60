import RudavizEzArizi

PlaceholderPage {
    screenName: "RecentlyWatchedScreen"
}
