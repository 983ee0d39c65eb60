# The identity provider's client and the combined sign-out.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/google_auth_service.h
  ${CMAKE_CURRENT_LIST_DIR}/google_auth_service.cpp)
