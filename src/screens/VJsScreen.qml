import RudavizEzArizi

PlaceholderTab {
    screenName: "VJsScreen"
}
