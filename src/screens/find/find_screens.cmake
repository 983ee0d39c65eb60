# The VJs tab and a VJ's page, the search tab and screen with its result rows,
# the filter tab and its results, with their states.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/title_tile_texts.h
  ${CMAKE_CURRENT_LIST_DIR}/title_tile_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search_result_texts.h
  ${CMAKE_CURRENT_LIST_DIR}/search_result_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debouncer.h
  ${CMAKE_CURRENT_LIST_DIR}/debouncer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vjs_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/vjs_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vj_detail_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/vj_detail_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/search_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/filter_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_queries.h
  ${CMAKE_CURRENT_LIST_DIR}/filter_queries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_display_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/filter_display_screen_state.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  screens/find/VJsScreen.qml
  screens/find/VJChannelCard.qml
  screens/find/VJDetailScreen.qml
  screens/find/VJTitleTile.qml
  screens/find/SearchScreen.qml
  screens/find/SearchMovieWidget.qml
  screens/find/SearchChip.qml
  screens/find/FilterScreen.qml
  screens/find/FilterTile.qml
  screens/find/FilterDisplayScreen.qml
  screens/find/MoviesTabContent.qml)
