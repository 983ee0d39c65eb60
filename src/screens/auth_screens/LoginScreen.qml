import RudavizEzArizi

PlaceholderPage {
    screenName: "LoginScreen"
}
