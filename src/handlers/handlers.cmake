# The play and download hand-off of the details screen and of push buttons.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/movie_detail_handler.h
  ${CMAKE_CURRENT_LIST_DIR}/movie_detail_handler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/push_actions.h
  ${CMAKE_CURRENT_LIST_DIR}/push_actions.cpp)
