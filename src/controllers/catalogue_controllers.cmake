# The catalogue controllers (films, series, VJs, search) and the watchlist.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/title_list_model.h
  ${CMAKE_CURRENT_LIST_DIR}/title_list_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stored_age.h
  ${CMAKE_CURRENT_LIST_DIR}/stored_id.h
  ${CMAKE_CURRENT_LIST_DIR}/genre_catalogue_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/genre_catalogue_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/movies_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/movies_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/series_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/series_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vjs_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/vjs_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/search_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bookmark_list_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/bookmark_list_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/movie_bookmarks_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/movie_bookmarks_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serie_bookmarks_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_refresh.h
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_refresh.cpp)
