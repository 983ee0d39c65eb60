# The shared buttons of the account forms and other screens.
rudaviz_add_test(screens_auth_buttons SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_auth_buttons.cpp)
