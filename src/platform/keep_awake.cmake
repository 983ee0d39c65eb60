# Keeping the display awake during playback.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/keep_awake.h
  ${CMAKE_CURRENT_LIST_DIR}/keep_awake.cpp)
