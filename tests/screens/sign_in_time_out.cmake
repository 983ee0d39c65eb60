# The sign-in form against a server that never answers.
rudaviz_add_test(screens_sign_in_time_out TIMEOUT 60 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sign_in_time_out.cpp)
