# The navigation shell's shared views: keyboard navigation and the wave bar.
set(shell_widget_fixture ${CMAKE_CURRENT_LIST_DIR}/../screens/shell_fixture.h
                         ${CMAKE_CURRENT_LIST_DIR}/../screens/shell_fixture.cpp)
rudaviz_add_test(shell_keyboard_navigation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keyboard_navigation.cpp ${shell_widget_fixture})
rudaviz_add_test(shell_wave_bottom_navigation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wave_bottom_navigation.cpp ${shell_widget_fixture})
