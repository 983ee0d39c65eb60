target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/maintenance_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/maintenance_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notification_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/notification_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/download_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/download_controller.cpp)
