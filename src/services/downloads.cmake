# What the download starters build on: file names, media credentials, the
# storage permission, gallery copies, and the starters themselves.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/download_file_names.h
  ${CMAKE_CURRENT_LIST_DIR}/download_file_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_credentials.h
  ${CMAKE_CURRENT_LIST_DIR}/media_credentials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/android_permission_handler.h
  ${CMAKE_CURRENT_LIST_DIR}/android_permission_handler.cpp)
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/download_video.h
  ${CMAKE_CURRENT_LIST_DIR}/download_video.cpp
  ${CMAKE_CURRENT_LIST_DIR}/download_manager.h
  ${CMAKE_CURRENT_LIST_DIR}/download_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gallery_saver_service.h
  ${CMAKE_CURRENT_LIST_DIR}/gallery_saver_service.cpp)
