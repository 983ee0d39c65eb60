# Suites of the catalogue gateway, against the local back end's demo catalogue
# (and a scripted peer for answers the back end never gives).
add_library(catalogue_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scripted_peer.h
  ${CMAKE_CURRENT_LIST_DIR}/scripted_peer.cpp)
set_target_properties(catalogue_test_support PROPERTIES AUTOMOC ON)
target_link_libraries(catalogue_test_support PUBLIC rudaviz_core rudaviz_test_support Qt6::Network Qt6::Test)

foreach(suite home browse search title failures teardown)
  rudaviz_add_test(catalogue_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp
    LIBS catalogue_test_support
    TIMEOUT 180)
  add_dependencies(catalogue_${suite} localbackend)
endforeach()
