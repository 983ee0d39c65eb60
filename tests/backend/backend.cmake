# Suites of the back-end client. The builder's addresses, the constants and
# the time limits need no server; the others run against the local back end.
rudaviz_add_test(backend_query_urls SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_query_urls.cpp)
rudaviz_add_test(backend_constants SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_constants.cpp)
rudaviz_add_test(backend_timeouts SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_timeouts.cpp TIMEOUT 120)

foreach(suite rest auth realtime storage_functions)
  rudaviz_add_test(backend_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp
            ${CMAKE_CURRENT_LIST_DIR}/backend_fixture.h
            ${CMAKE_CURRENT_LIST_DIR}/backend_fixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/holding_network.h
            ${CMAKE_CURRENT_LIST_DIR}/holding_network.cpp
    TIMEOUT 180)
  add_dependencies(backend_${suite} localbackend)
endforeach()
