# The home, films and series tabs, the row grid page and their states.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/home_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/home_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/genre_tab_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/genre_tab_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/row_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/row_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/row_groups_model.h
  ${CMAKE_CURRENT_LIST_DIR}/row_groups_model.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  screens/browse/GenreTabScreen.qml
  screens/browse/SimpleListView.qml)
