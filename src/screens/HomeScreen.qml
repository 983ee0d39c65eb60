import RudavizEzArizi

PlaceholderTab {
    screenName: "HomeScreen"
}
