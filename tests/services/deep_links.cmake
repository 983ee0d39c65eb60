rudaviz_add_test(services_deep_links SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_deep_links.cpp)
