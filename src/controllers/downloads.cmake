# The download controller's parts beyond its set-up (listed with the core
# controllers): reports and retries, housekeeping, its clock and log.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/download_clock.h
  ${CMAKE_CURRENT_LIST_DIR}/download_controller_log.h
  ${CMAKE_CURRENT_LIST_DIR}/download_controller_updates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/download_controller_housekeeping.cpp)
