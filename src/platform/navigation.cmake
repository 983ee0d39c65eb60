# Registry, navigation stack, dialogs, snack bars, permissions.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/controller.h
  ${CMAKE_CURRENT_LIST_DIR}/registry.h
  ${CMAKE_CURRENT_LIST_DIR}/registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/route_entry.h
  ${CMAKE_CURRENT_LIST_DIR}/route_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/navigator.h
  ${CMAKE_CURRENT_LIST_DIR}/navigator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snack_bar_queue.h
  ${CMAKE_CURRENT_LIST_DIR}/snack_bar_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_request.h
  ${CMAKE_CURRENT_LIST_DIR}/dialog_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_service.h
  ${CMAKE_CURRENT_LIST_DIR}/dialog_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/permissions.h
  ${CMAKE_CURRENT_LIST_DIR}/permissions.cpp)
