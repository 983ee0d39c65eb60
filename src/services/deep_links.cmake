# Title links: which to open, and the share texts that carry them.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/deep_link_service.h
  ${CMAKE_CURRENT_LIST_DIR}/deep_link_service.cpp)
