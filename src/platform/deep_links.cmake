# Links from outside (the local socket later starts hand them over) and the
# share sheet.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_links.h
  ${CMAKE_CURRENT_LIST_DIR}/app_links.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_sheet.h
  ${CMAKE_CURRENT_LIST_DIR}/share_sheet.cpp)
