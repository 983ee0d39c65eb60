# The home, films and series tabs and a row screen over the local back end,
# worked by keyboard.
rudaviz_add_test(browse_screens
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_browse_screens.cpp
  LIBS rudaviz_shell_fixture)
add_dependencies(browse_screens localbackend)

# The continue-watching strip, its sheet and dialogs, and resuming an entry.
rudaviz_add_test(continue_watching
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_continue_watching.cpp
  LIBS rudaviz_shell_fixture)
add_dependencies(continue_watching localbackend)
