target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/shared_data_service.h
  ${CMAKE_CURRENT_LIST_DIR}/shared_data_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_settings.h
  ${CMAKE_CURRENT_LIST_DIR}/app_settings.cpp)
