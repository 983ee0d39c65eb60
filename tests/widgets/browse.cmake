# The sizes, texts, slideshow clock and row destinations of the browse views.
rudaviz_add_test(browse_views SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_browse_views.cpp)
