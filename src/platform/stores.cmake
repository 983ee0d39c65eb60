# Key-value and preference stores on SQLite, the JSON text of their values,
# and the environment file.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/json_text.h
  ${CMAKE_CURRENT_LIST_DIR}/json_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sqlite_key_table.h
  ${CMAKE_CURRENT_LIST_DIR}/sqlite_key_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/installed_instance.h
  ${CMAKE_CURRENT_LIST_DIR}/key_value_store.h
  ${CMAKE_CURRENT_LIST_DIR}/key_value_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preference_store.h
  ${CMAKE_CURRENT_LIST_DIR}/preference_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/env_file.h
  ${CMAKE_CURRENT_LIST_DIR}/env_file.cpp)
