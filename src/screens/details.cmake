# The details screen of a film or series: its state, the record rules its
# views read, the cast member's filmography, and its views.
target_include_directories(rudaviz_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/details)
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/details/detail_records.h
  ${CMAKE_CURRENT_LIST_DIR}/details/detail_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/details/movie_detail_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/details/movie_detail_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/details/actor_filmography_state.h
  ${CMAKE_CURRENT_LIST_DIR}/details/actor_filmography_state.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  screens/details/DetailIcon.qml
  screens/details/SheetKeys.qml
  screens/details/DetailButton.qml
  screens/details/IconCaptionControl.qml
  screens/details/SectionHeader.qml
  screens/details/QuickInfoBar.qml
  screens/details/DetailAppBar.qml
  screens/details/VideoSettingsSheet.qml
  screens/details/MobileHeroSection.qml
  screens/details/MediaActionButtons.qml
  screens/details/DesktopHeroSection.qml
  screens/details/ContentSections.qml
  screens/details/EpisodeList.qml
  screens/details/DesktopEpisodeList.qml
  screens/details/CastList.qml
  screens/details/ActorFilmographySheet.qml
  screens/details/TrailerCard.qml
  screens/details/MovieDetailScreen.qml)
