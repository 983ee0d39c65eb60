# The shared waits and the suite guard, checked on a probe suite that fails
# on purpose.
qt_add_executable(fail_fast_probe ${CMAKE_CURRENT_LIST_DIR}/suites/fail_fast_probe.cpp)
target_link_libraries(fail_fast_probe PRIVATE Qt6::Test rudaviz_test_support rudaviz_test_stop_on_exception)

rudaviz_add_test(support_fail_fast STANDALONE TIMEOUT 120
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/suites/tst_fail_fast.cpp)
target_compile_definitions(support_fail_fast PRIVATE FAIL_FAST_PROBE="$<TARGET_FILE:fail_fast_probe>")
add_dependencies(support_fail_fast fail_fast_probe)
