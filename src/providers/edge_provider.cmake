# The catalogue gateway to the hosted back end.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/edge_provider.h
  ${CMAKE_CURRENT_LIST_DIR}/edge_provider.cpp)
