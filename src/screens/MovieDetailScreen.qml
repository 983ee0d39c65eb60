import RudavizEzArizi

PlaceholderPage {
    screenName: "MovieDetailScreen"
}
