# Tasks that nobody awaits: started in one place that reports how they end.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/detached_task.h
  ${CMAKE_CURRENT_LIST_DIR}/detached_task.cpp)
