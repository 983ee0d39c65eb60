# The Personalize menu and the personal screens in the application's window,
# against the local back end, worked with real key events.
rudaviz_add_test(screens_personal SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_personal_screens.cpp TIMEOUT 240)
add_dependencies(screens_personal localbackend)
rudaviz_add_test(screens_personal_states SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_personal_screen_states.cpp)
