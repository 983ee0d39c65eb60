# The outside identity provider's client.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/identity_provider.h
  ${CMAKE_CURRENT_LIST_DIR}/identity_provider.cpp)
