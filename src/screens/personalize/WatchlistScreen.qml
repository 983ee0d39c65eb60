import RudavizEzArizi

PlaceholderPage {
    screenName: "WatchlistScreen"
}
