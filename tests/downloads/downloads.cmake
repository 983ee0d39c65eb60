# The downloads: the background downloader, the download controller and the
# starters against the local back end's media server, names without a server,
# and a crash test that kills a downloading process again and again.
set(downloads_fixture
  ${CMAKE_CURRENT_LIST_DIR}/download_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/download_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controller_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/controller_fixture.cpp)

rudaviz_add_test(downloads_names TIMEOUT 60 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_download_names.cpp)
rudaviz_add_test(downloads_gallery TIMEOUT 60 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_gallery.cpp)

foreach(suite downloader controller starters)
  rudaviz_add_test(downloads_${suite} TIMEOUT 240
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_${suite}.cpp ${downloads_fixture})
  add_dependencies(downloads_${suite} localbackend)
endforeach()
# A peer that answers what the local back end never does (a Range ignored).
target_sources(downloads_downloader PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../providers/scripted_peer.h
  ${CMAKE_CURRENT_LIST_DIR}/../providers/scripted_peer.cpp)

qt_add_executable(downloads_crash_child ${CMAKE_CURRENT_LIST_DIR}/crash_child.cpp)
target_link_libraries(downloads_crash_child PRIVATE rudaviz_core)
rudaviz_add_test(downloads_crash TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_crash.cpp ${downloads_fixture})
add_dependencies(downloads_crash localbackend downloads_crash_child)
target_compile_definitions(downloads_crash PRIVATE CRASH_CHILD="$<TARGET_FILE:downloads_crash_child>")
