# The VJs, search and filter screens: their states and texts, and the screens
# worked by keyboard against the local back end's demo catalogue.
rudaviz_add_test(find_states
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_find_states.cpp
  LIBS controller_test_support
  TIMEOUT 240)
add_dependencies(find_states localbackend)
rudaviz_add_test(find_screens
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_find_screens.cpp
  TIMEOUT 420
  LIBS rudaviz_shell_fixture)
add_dependencies(find_screens localbackend)
