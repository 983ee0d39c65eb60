import RudavizEzArizi

PlaceholderPage {
    screenName: "SeriesRowScreen"
}
