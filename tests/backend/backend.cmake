# Suites of the back-end client. The builder's addresses need no server;
# the others run against the local back end.
rudaviz_add_test(backend_query_urls SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_query_urls.cpp)
rudaviz_add_test(backend_constants SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_constants.cpp)
rudaviz_add_test(backend_timeouts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_timeouts.cpp TIMEOUT 120)
