# The home rows, the row screens' lists and the viewing lists of this device.
rudaviz_add_test(controllers_last_watched SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_last_watched_controller.cpp
                                                  ${CMAKE_CURRENT_LIST_DIR}/manual_clock.h)

add_library(home_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/held_gateway.h
  ${CMAKE_CURRENT_LIST_DIR}/held_gateway.cpp
  ${CMAKE_CURRENT_LIST_DIR}/manual_clock.h
  ${CMAKE_CURRENT_LIST_DIR}/../backend/holding_network.h
  ${CMAKE_CURRENT_LIST_DIR}/../backend/holding_network.cpp)
set_target_properties(home_test_support PROPERTIES AUTOMOC ON)
target_link_libraries(home_test_support PUBLIC rudaviz_core rudaviz_test_support catalogue_test_support
                                               Qt6::Network Qt6::Test)

foreach(suite home list)
  rudaviz_add_test(controllers_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}_controller.cpp
    LIBS home_test_support
    TIMEOUT 180)
  add_dependencies(controllers_${suite} localbackend)
endforeach()
