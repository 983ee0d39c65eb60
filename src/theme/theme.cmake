target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/theme_manager.h
  ${CMAKE_CURRENT_LIST_DIR}/theme_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/readable_text_color.h
  ${CMAKE_CURRENT_LIST_DIR}/readable_text_color.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Theme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
qt_target_qml_sources(rudaviz_core QML_FILES
  theme/Theme.qml
  theme/ThemedText.qml)
