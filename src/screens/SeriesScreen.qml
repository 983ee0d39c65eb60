import RudavizEzArizi

GenreTabScreen {
    films: false
    loadingKey: "series_loading_screen"
    slideshowKey: "series_banner_slideshow"
    headerIcon: "tv"
    headerColor: "#4CAF50"
}
