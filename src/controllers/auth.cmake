# Sign-up, sign-in and sign-out.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/auth_controllers.h
  ${CMAKE_CURRENT_LIST_DIR}/auth_controllers.cpp)
