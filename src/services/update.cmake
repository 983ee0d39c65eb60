# The update manifest, the process's update checks.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/update_checker.h
  ${CMAKE_CURRENT_LIST_DIR}/update_checker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_service.h
  ${CMAKE_CURRENT_LIST_DIR}/update_service.cpp)
