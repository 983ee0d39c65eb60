# Keyboard and remote navigation: the key mapping, activation, focus order and
# the scrolling key handler screens wrap their page in.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_navigation_helper.h
  ${CMAKE_CURRENT_LIST_DIR}/keyboard_navigation_helper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tv_navigation_mixin.h
  ${CMAKE_CURRENT_LIST_DIR}/tv_navigation_mixin.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  utils/TVNavigationArea.qml)
