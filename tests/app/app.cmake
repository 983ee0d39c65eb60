rudaviz_add_test(app_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_startup.cpp)
add_dependencies(app_startup rudavizezarizi)
rudaviz_add_test(app_root_view SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_root_view.cpp ${CMAKE_CURRENT_LIST_DIR}/earlier_session.cpp)
rudaviz_add_test(app_first_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_first_window.cpp ${CMAKE_CURRENT_LIST_DIR}/earlier_session.cpp)
