# The navigation shell, the update checks and the mandatory update page.
set(shell_fixture ${CMAKE_CURRENT_LIST_DIR}/shell_fixture.h ${CMAKE_CURRENT_LIST_DIR}/shell_fixture.cpp)
rudaviz_add_test(shell_wrapper SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wrapper.cpp ${shell_fixture})
