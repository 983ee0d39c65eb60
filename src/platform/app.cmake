# Application-wide platform pieces: life cycle, system bars, HTTP, the first
# window's size, assets, the overlay's feedback host, and the QML mirror of
# the navigation stack.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_lifecycle.h
  ${CMAKE_CURRENT_LIST_DIR}/app_lifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_chrome.h
  ${CMAKE_CURRENT_LIST_DIR}/system_chrome.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network_access.h
  ${CMAKE_CURRENT_LIST_DIR}/network_access.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_incubation.h
  ${CMAKE_CURRENT_LIST_DIR}/view_incubation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_fit.h
  ${CMAKE_CURRENT_LIST_DIR}/window_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/feedback_host.h
  ${CMAKE_CURRENT_LIST_DIR}/feedback_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assets.h
  ${CMAKE_CURRENT_LIST_DIR}/assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/push_client.h
  ${CMAKE_CURRENT_LIST_DIR}/push_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/system_browser.h
  ${CMAKE_CURRENT_LIST_DIR}/system_browser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_picker.h
  ${CMAKE_CURRENT_LIST_DIR}/file_picker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry_singleton.h)
qt_target_qml_sources(rudaviz_core QML_FILES
  platform/RouteStackView.qml
  platform/RoutePage.qml
  platform/SnackBarHost.qml
  platform/DialogHost.qml
  platform/FilePickerHost.qml)
