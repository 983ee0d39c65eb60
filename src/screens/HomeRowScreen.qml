import RudavizEzArizi

PlaceholderPage {
    screenName: "HomeRowScreen"
}
