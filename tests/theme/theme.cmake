rudaviz_add_test(theme_manager SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_theme_manager.cpp)
