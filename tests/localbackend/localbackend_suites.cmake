# The local back end's own suites: real HTTP and websockets on 127.0.0.1
# against the executable, started by the shared fixture.
set(localbackend_test_helpers ${CMAKE_CURRENT_LIST_DIR}/http_helper.cpp)

rudaviz_add_test(localbackend_rest STANDALONE TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_rest_queries.cpp ${localbackend_test_helpers})
rudaviz_add_test(localbackend_writes STANDALONE TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_rest_writes.cpp ${localbackend_test_helpers})
rudaviz_add_test(localbackend_auth STANDALONE TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_auth_and_access.cpp ${localbackend_test_helpers})
rudaviz_add_test(localbackend_realtime STANDALONE TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_realtime.cpp ${localbackend_test_helpers}
  LIBS Qt6::WebSockets)
rudaviz_add_test(localbackend_files STANDALONE TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_media_storage_functions.cpp ${localbackend_test_helpers})
rudaviz_add_test(localbackend_seed STANDALONE TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_seed_and_restart.cpp ${localbackend_test_helpers}
  LIBS Qt6::Gui)
rudaviz_add_test(localbackend_text_search STANDALONE TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_text_search.cpp ${localbackend_test_helpers})
# Parts tested in-process, linking the server's library.
rudaviz_add_test(localbackend_password_hash STANDALONE TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_password_hash.cpp
  LIBS localbackend_core)
rudaviz_add_test(localbackend_hostile STANDALONE TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_hostile_requests.cpp ${localbackend_test_helpers}
  LIBS Qt6::WebSockets)
