target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/auth_screens/splash_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/auth_screens/splash_screen_state.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  screens/PlaceholderPage.qml
  screens/auth_screens/SplashScreen.qml
  screens/HomeRowScreen.qml
  screens/MovieRowScreen.qml
  screens/SeriesRowScreen.qml)
