import RudavizEzArizi

PlaceholderTab {
    screenName: "FilterScreen"
}
