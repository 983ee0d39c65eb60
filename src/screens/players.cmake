# The player screens: their shared frame, the film, episode and offline
# players, and the trailer player's web view.
target_include_directories(rudaviz_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/players)
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/players/playback_rules.h
  ${CMAKE_CURRENT_LIST_DIR}/players/playback_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/players/open_waiter.h
  ${CMAKE_CURRENT_LIST_DIR}/players/open_waiter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/players/pip_geometry.h
  ${CMAKE_CURRENT_LIST_DIR}/players/pip_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/players/pip_overlay_state.h
  ${CMAKE_CURRENT_LIST_DIR}/players/pip_overlay_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/players/player_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/players/player_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/players/auto_hide_controls.h
  ${CMAKE_CURRENT_LIST_DIR}/players/auto_hide_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/players/movie_player_state.h
  ${CMAKE_CURRENT_LIST_DIR}/players/movie_player_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/players/episode_player_state.h
  ${CMAKE_CURRENT_LIST_DIR}/players/episode_player_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/players/offline_player_state.h
  ${CMAKE_CURRENT_LIST_DIR}/players/offline_player_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/players/trailer_video_id.h
  ${CMAKE_CURRENT_LIST_DIR}/players/trailer_video_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/players/trailer_player_state.h
  ${CMAKE_CURRENT_LIST_DIR}/players/trailer_player_state.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  screens/players/PlayerIcon.qml
  screens/players/PlayerIconButton.qml
  screens/players/PlayerLoadingScreen.qml
  screens/players/PlayerControlsOverlay.qml
  screens/players/PlayerTopBar.qml
  screens/players/PlayerOptionsSheet.qml
  screens/players/PlayerWindowMode.qml
  screens/players/EpisodeSelector.qml
  screens/players/MoviePlayer.qml
  screens/players/SerieEpisodePlayer.qml
  screens/players/OfflineVideoPlayer.qml
  screens/players/TrailerPlayer.qml
  screens/players/PipOverlay.qml)
qt_target_qml_sources(rudaviz_core RESOURCES
  screens/players/trailer_host.html)
