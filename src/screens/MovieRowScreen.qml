import RudavizEzArizi

PlaceholderPage {
    screenName: "MovieRowScreen"
}
