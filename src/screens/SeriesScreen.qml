import RudavizEzArizi

PlaceholderTab {
    screenName: "SeriesScreen"
}
