# The Personalize menu and the personal screens it opens.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/more_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/more_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/setting_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/setting_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/account_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/account_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/personal_list_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/personal_list_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/contact_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/contact_screen_state.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  screens/personalize/PersonalizeIcon.qml
  screens/personalize/PersonalPageBar.qml
  screens/personalize/PersonalListPage.qml
  screens/personalize/PersonalTitleCard.qml
  screens/personalize/SettingsRow.qml
  screens/personalize/SettingScreen.qml
  screens/personalize/ContactScreen.qml
  screens/personalize/AboutScreen.qml
  screens/personalize/DownloadsPage.qml)
