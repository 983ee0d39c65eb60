# The browse screens' rows, cards, slideshows and loading views, with their
# sizes and texts.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/browse_layout.h
  ${CMAKE_CURRENT_LIST_DIR}/browse_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/title_texts.h
  ${CMAKE_CURRENT_LIST_DIR}/title_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slideshow_state.h
  ${CMAKE_CURRENT_LIST_DIR}/slideshow_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/row_navigation.h
  ${CMAKE_CURRENT_LIST_DIR}/row_navigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/continue_watching_resume.h
  ${CMAKE_CURRENT_LIST_DIR}/continue_watching_resume.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  widgets/browse/PosterImage.qml
  widgets/browse/Badge.qml
  widgets/browse/BannerButton.qml
  widgets/browse/CardIconButton.qml
  widgets/browse/ConfirmPopup.qml
  widgets/browse/MovieRowSlide.qml
  widgets/browse/RowCardFace.qml
  widgets/browse/RowTitleWidget.qml
  widgets/browse/HomeCategorySection.qml
  widgets/browse/ListRowSlot.qml
  widgets/browse/HomeLoadingScreen.qml
  widgets/browse/IconOnlyLoadingScreen.qml
  widgets/browse/LoadingScreen.qml
  widgets/browse/MovieCard.qml
  widgets/browse/BannerWidget.qml
  widgets/browse/ContentBannerSlideshow.qml
  widgets/browse/ContinueWatchingCard.qml
  widgets/browse/ContinueWatchingWidget.qml
  widgets/browse/HomeContinueWatching.qml
  widgets/browse/MovieGridContent.qml
  widgets/browse/RelatedRowSlide.qml)
