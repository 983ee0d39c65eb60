import RudavizEzArizi

PlaceholderPage {
    screenName: "AccountScreen"
}
