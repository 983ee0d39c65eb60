# The details screen: the rules its views read without a server; the play
# and download hand-off and the screen's state against the local back end;
# the whole screen in the application's window, worked by keyboard.
rudaviz_add_test(details_records TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/details/tst_detail_records.cpp)
target_include_directories(details_records PRIVATE ${PROJECT_SOURCE_DIR}/src/screens/details)

rudaviz_add_test(details_handoff TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/details/tst_details_handoff.cpp
  LIBS rudaviz_shell_fixture)
target_include_directories(details_handoff PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/src/screens/details)
add_dependencies(details_handoff localbackend)

rudaviz_add_test(details_screen TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/details/tst_details_screen.cpp
  LIBS rudaviz_shell_fixture)
target_include_directories(details_screen PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/src/screens/details)
add_dependencies(details_screen localbackend)
