# Tasks that nobody awaits.
rudaviz_add_test(platform_detached_task TIMEOUT 30 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_detached_task.cpp)
