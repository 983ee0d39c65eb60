import RudavizEzArizi

GenreTabScreen {
    films: true
    loadingKey: "movies_loading_screen"
    slideshowKey: "movie_banner_slideshow"
    headerIcon: "film"
    headerColor: "#2196F3"
}
