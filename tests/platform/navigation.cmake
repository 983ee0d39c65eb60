rudaviz_add_test(platform_registry SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_registry.cpp)
rudaviz_add_test(platform_navigator SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_navigator.cpp)
rudaviz_add_test(platform_feedback SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_feedback.cpp)
rudaviz_add_test(platform_view_incubation SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_view_incubation.cpp)
