# The local back end's own suites: real HTTP and websockets on 127.0.0.1
# against the executable, started by the shared fixture.
set(localbackend_test_helpers ${CMAKE_CURRENT_LIST_DIR}/http_helper.cpp)

rudaviz_add_test(localbackend_rest STANDALONE TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_rest_queries.cpp ${localbackend_test_helpers})
rudaviz_add_test(localbackend_writes STANDALONE TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_rest_writes.cpp ${localbackend_test_helpers})
