# The HTTP stack the QML engine shares, with its disk cache, against the
# local back end's posters.
rudaviz_add_test(platform_network_access SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_network_access.cpp)
add_dependencies(platform_network_access localbackend)
