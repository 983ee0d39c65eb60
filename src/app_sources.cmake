# The start routine and the root view.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/routes.h
  ${CMAKE_CURRENT_LIST_DIR}/app_services.h
  ${CMAKE_CURRENT_LIST_DIR}/app_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup.h
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app.h
  ${CMAKE_CURRENT_LIST_DIR}/app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_lifecycle_observer.h
  ${CMAKE_CURRENT_LIST_DIR}/app_lifecycle_observer.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  RudavizEzArizi.qml)
