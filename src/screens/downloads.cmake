# The downloads screen: its state, its list models and the views of its items.
target_include_directories(rudaviz_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/downloads)
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_item_text.h
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_item_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_section_model.h
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_section_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_screen_wording.h
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_screen_state.h
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_screen_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/downloads/download_screen_files.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  screens/downloads/DownloadsIcon.qml
  screens/downloads/DownloadProgressRing.qml
  screens/downloads/DownloadStatusChip.qml
  screens/downloads/DownloadEmptyCard.qml
  screens/downloads/DownloadTaskItem.qml
  screens/downloads/DownloadItemMenu.qml
  screens/downloads/DownloadDeleteSheet.qml
  screens/downloads/DownloadActionRow.qml)
