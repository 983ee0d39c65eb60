# Account operations against the local back end.
rudaviz_add_test(controllers_auth SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_auth_controller.cpp TIMEOUT 120)
add_dependencies(controllers_auth localbackend)
