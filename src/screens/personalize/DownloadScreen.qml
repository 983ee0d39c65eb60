import RudavizEzArizi

PlaceholderTab {
    screenName: "DownloadScreen"
}
