target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/feedback.h
  ${CMAKE_CURRENT_LIST_DIR}/feedback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_handler.h
  ${CMAKE_CURRENT_LIST_DIR}/error_handler.cpp)
