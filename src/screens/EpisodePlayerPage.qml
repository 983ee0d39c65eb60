import RudavizEzArizi

PlaceholderPage {
    screenName: "SerieEpisodePlayer"
}
