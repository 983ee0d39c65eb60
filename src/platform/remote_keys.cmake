# Key codes of game-pad and remote buttons that Qt has no name for.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/remote_keys.h
  ${CMAKE_CURRENT_LIST_DIR}/remote_keys.cpp)
