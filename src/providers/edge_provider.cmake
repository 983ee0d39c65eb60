# The catalogue gateway to the hosted back end.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/edge_provider.h
  ${CMAKE_CURRENT_LIST_DIR}/edge_provider.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edge_provider_home.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edge_provider_browse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edge_provider_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edge_provider_details.cpp
  ${CMAKE_CURRENT_LIST_DIR}/edge_response.h
  ${CMAKE_CURRENT_LIST_DIR}/edge_response.cpp
  ${CMAKE_CURRENT_LIST_DIR}/content_records.h
  ${CMAKE_CURRENT_LIST_DIR}/content_records.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_queries.h
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_queries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/collection_titles.h
  ${CMAKE_CURRENT_LIST_DIR}/collection_titles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/genre_pages.h
  ${CMAKE_CURRENT_LIST_DIR}/genre_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search_rules.h
  ${CMAKE_CURRENT_LIST_DIR}/search_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_counts.h
  ${CMAKE_CURRENT_LIST_DIR}/view_counts.cpp)
