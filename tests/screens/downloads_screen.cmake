# The downloads screen: its state over a download controller that fetches
# from the local back end's media server, and the screen in the
# application's window worked with real key events.
rudaviz_add_test(screens_downloads TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/downloads/tst_downloads_screen.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../downloads/download_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/../downloads/download_fixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../downloads/controller_fixture.h
          ${CMAKE_CURRENT_LIST_DIR}/../downloads/controller_fixture.cpp
  LIBS rudaviz_shell_fixture)
target_include_directories(screens_downloads PRIVATE
  ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../downloads ${PROJECT_SOURCE_DIR}/src/screens/downloads)
add_dependencies(screens_downloads localbackend)
