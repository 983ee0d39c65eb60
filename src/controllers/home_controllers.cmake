# The home rows, the row screens' lists and the viewing lists of this device.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/home_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/home_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/list_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/title_list_model.h
  ${CMAKE_CURRENT_LIST_DIR}/title_list_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/last_watched_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/last_watched_controller.cpp)
