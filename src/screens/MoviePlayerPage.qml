import RudavizEzArizi

PlaceholderPage {
    screenName: "MoviePlayer"
}
