# View counters and the first episode of a series.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/movie_service.h
  ${CMAKE_CURRENT_LIST_DIR}/movie_service.cpp)
