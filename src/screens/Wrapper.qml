import RudavizEzArizi

PlaceholderPage {
    screenName: "Wrapper"
}
