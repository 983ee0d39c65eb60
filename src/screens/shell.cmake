# The navigation shell, its tab screens (placeholders until their screens are
# built), the personal screens it opens and the mandatory update page.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/wrapper_state.h
  ${CMAKE_CURRENT_LIST_DIR}/wrapper_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_tabs.h
  ${CMAKE_CURRENT_LIST_DIR}/shell_tabs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mandatory_update_page_state.h
  ${CMAKE_CURRENT_LIST_DIR}/mandatory_update_page_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mandatory_update_route.h
  ${CMAKE_CURRENT_LIST_DIR}/mandatory_update_route.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  screens/Wrapper.qml
  screens/MandatoryUpdatePage.qml
  screens/PlaceholderTab.qml
  screens/HomeScreen.qml
  screens/MoviesScreen.qml
  screens/SeriesScreen.qml
  screens/NotificationsScreen.qml
  screens/MoreScreen.qml
  screens/personalize/DownloadScreen.qml
  screens/personalize/AccountScreen.qml
  screens/personalize/WatchlistScreen.qml
  screens/personalize/RecentlyWatchedScreen.qml)
