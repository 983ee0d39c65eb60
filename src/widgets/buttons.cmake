# The shared buttons.
target_include_directories(rudaviz_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/custom_button)
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/custom_button/custom_button.h
  ${CMAKE_CURRENT_LIST_DIR}/custom_button/custom_button.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  widgets/CustomButtonBase.qml
  widgets/CustomElevatedButton.qml
  widgets/CustomElevatedIconButton.qml
  widgets/AccentElevatedButton.qml
  widgets/custom_button/CustomButton.qml)
