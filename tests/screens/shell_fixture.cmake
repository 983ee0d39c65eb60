# The application's window over the local back end, for the suites and the
# benchmarks that work the screens in it: built once, linked by each.
qt_add_library(rudaviz_shell_fixture STATIC
  ${CMAKE_CURRENT_LIST_DIR}/shell_fixture.h ${CMAKE_CURRENT_LIST_DIR}/shell_fixture.cpp)
target_include_directories(rudaviz_shell_fixture PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(rudaviz_shell_fixture PUBLIC rudaviz_core rudaviz_test_support Qt6::Test)
