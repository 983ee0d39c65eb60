# The details screen's play and download hand-off.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/movie_detail_handler.h
  ${CMAKE_CURRENT_LIST_DIR}/movie_detail_handler.cpp)
