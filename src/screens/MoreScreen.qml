import RudavizEzArizi

PlaceholderTab {
    screenName: "MoreScreen"
}
