# Opens the details page of a linked title once the user is in the shell.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/deep_link_route.h
  ${CMAKE_CURRENT_LIST_DIR}/deep_link_route.cpp
  ${CMAKE_CURRENT_LIST_DIR}/push_click_relay.h
  ${CMAKE_CURRENT_LIST_DIR}/push_click_relay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/signed_in_gate.h
  ${CMAKE_CURRENT_LIST_DIR}/signed_in_gate.cpp)
