# Playback progress: the players' resume points in the continue-watching list.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/video_player_helper.h
  ${CMAKE_CURRENT_LIST_DIR}/video_player_helper.cpp)
