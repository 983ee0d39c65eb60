# The navigation shell's shared views: keyboard navigation and the wave bar.
rudaviz_add_test(shell_keyboard_navigation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_keyboard_navigation.cpp LIBS rudaviz_shell_fixture)
rudaviz_add_test(shell_wave_bottom_navigation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wave_bottom_navigation.cpp LIBS rudaviz_shell_fixture)
