# The client with a stored session and stored data while the local back end
# is stopped, and while it accepts connections and never answers.
foreach(kind stopped stalled)
  rudaviz_add_test(outages_${kind} TIMEOUT 150
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_outages.cpp
            ${CMAKE_CURRENT_LIST_DIR}/ui_watchdog.h ${CMAKE_CURRENT_LIST_DIR}/ui_watchdog.cpp
            ${CMAKE_CURRENT_LIST_DIR}/../media/media_test_support.h
            ${CMAKE_CURRENT_LIST_DIR}/../media/media_test_support.cpp)
  target_include_directories(outages_${kind} PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../media)
  add_dependencies(outages_${kind} localbackend)
endforeach()
target_compile_definitions(outages_stopped PRIVATE OUTAGE_STALLED=0)
target_compile_definitions(outages_stalled PRIVATE OUTAGE_STALLED=1)

# A live stream while the back end refuses or stalls its connection.
rudaviz_add_test(outages_realtime TIMEOUT 90 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_realtime_outage.cpp)
