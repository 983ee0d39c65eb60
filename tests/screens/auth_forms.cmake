# The sign-in and sign-up forms in the window, against the local back end.
rudaviz_add_test(screens_auth_forms SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_auth_forms.cpp TIMEOUT 180)
add_dependencies(screens_auth_forms localbackend)
