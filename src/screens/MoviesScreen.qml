import RudavizEzArizi

PlaceholderTab {
    screenName: "MoviesScreen"
}
