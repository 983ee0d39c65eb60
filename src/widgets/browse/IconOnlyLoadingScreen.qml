import RudavizEzArizi

// The welcome placeholder without its texts and bar.
HomeLoadingScreen {
    iconOnly: true
}
