# The client of the hosted back end: REST query builder, auth with the
# persisted session, realtime channels and table streams, storage, functions.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/backend_error.h
  ${CMAKE_CURRENT_LIST_DIR}/backend_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_transport.h
  ${CMAKE_CURRENT_LIST_DIR}/http_transport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_keys.h
  ${CMAKE_CURRENT_LIST_DIR}/service_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filter_syntax.h
  ${CMAKE_CURRENT_LIST_DIR}/filter_syntax.cpp
  ${CMAKE_CURRENT_LIST_DIR}/like_pattern.h
  ${CMAKE_CURRENT_LIST_DIR}/like_pattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/condition.h
  ${CMAKE_CURRENT_LIST_DIR}/condition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/query_builder.h
  ${CMAKE_CURRENT_LIST_DIR}/query_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session.h
  ${CMAKE_CURRENT_LIST_DIR}/session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_store.h
  ${CMAKE_CURRENT_LIST_DIR}/session_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/auth_client.h
  ${CMAKE_CURRENT_LIST_DIR}/auth_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/realtime_socket.h
  ${CMAKE_CURRENT_LIST_DIR}/realtime_socket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/realtime_channel.h
  ${CMAKE_CURRENT_LIST_DIR}/realtime_channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_stream.h
  ${CMAKE_CURRENT_LIST_DIR}/table_stream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage_client.h
  ${CMAKE_CURRENT_LIST_DIR}/storage_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/functions_client.h
  ${CMAKE_CURRENT_LIST_DIR}/functions_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/supabase_client.h
  ${CMAKE_CURRENT_LIST_DIR}/supabase_client.cpp)
