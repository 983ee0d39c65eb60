# Formatting, validation and genre helpers.
rudaviz_add_test(utils_helpers TIMEOUT 30 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_helpers.cpp)
