# The navigation shell, the update checks and the mandatory update page.
rudaviz_add_test(shell_wrapper SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wrapper.cpp LIBS rudaviz_shell_fixture)
rudaviz_add_test(shell_update_manifest SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_update_manifest.cpp)
rudaviz_add_test(shell_update_checks SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_update_checks.cpp LIBS rudaviz_shell_fixture)
add_dependencies(shell_update_checks localbackend)
rudaviz_add_test(shell_mandatory_update_page
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_mandatory_update_page.cpp LIBS rudaviz_shell_fixture)
rudaviz_add_test(shell_screenshots SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_shell_screenshots.cpp LIBS rudaviz_shell_fixture)
