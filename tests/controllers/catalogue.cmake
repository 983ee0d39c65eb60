# The catalogue controllers and the watchlist, against the local back end's
# demo catalogue with a clock the tests move by hand.
add_library(controller_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_controller_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/catalogue_controller_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../backend/holding_network.h
  ${CMAKE_CURRENT_LIST_DIR}/../backend/holding_network.cpp)
set_target_properties(controller_test_support PROPERTIES AUTOMOC ON)
target_link_libraries(controller_test_support PUBLIC rudaviz_core rudaviz_test_support Qt6::Network Qt6::Test)

foreach(suite genre_catalogue vjs search)
  rudaviz_add_test(controllers_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}_controller.cpp
    LIBS controller_test_support
    TIMEOUT 240)
  add_dependencies(controllers_${suite} localbackend)
endforeach()

rudaviz_add_test(controllers_bookmarks SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_bookmarks_controller.cpp)
