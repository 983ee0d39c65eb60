import RudavizEzArizi

PlaceholderTab {
    screenName: "NotificationsScreen"
}
