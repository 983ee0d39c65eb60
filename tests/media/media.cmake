# Media engine suites. Headless: the video view draws through the software path.
rudaviz_add_test(media_source SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_media_source.cpp)
rudaviz_add_test(media_keep_awake SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_media_keep_awake.cpp)
rudaviz_add_test(media_playback TIMEOUT 240
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_media_playback.cpp
          ${CMAKE_CURRENT_LIST_DIR}/media_test_support.h
          ${CMAKE_CURRENT_LIST_DIR}/media_test_support.cpp)

# Not a suite: the demo page in a window of its own, for checking the
# OpenGL path by eye (xvfb-run ... media_demo_runner --media-demo <file>).
qt_add_executable(media_demo_runner ${CMAKE_CURRENT_LIST_DIR}/media_demo_runner.cpp)
target_link_libraries(media_demo_runner PRIVATE rudaviz_core rudaviz_coreplugin)

# Streams from the local back end's media server.
rudaviz_add_test(media_stream TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_media_stream.cpp
          ${CMAKE_CURRENT_LIST_DIR}/media_test_support.h
          ${CMAKE_CURRENT_LIST_DIR}/media_test_support.cpp)
add_dependencies(media_stream localbackend)

# Loading the engine module on the first player, and keeping its handle and
# render context from one title to the next.
rudaviz_add_test(media_engine_module TIMEOUT 120
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_media_engine_module.cpp
          ${CMAKE_CURRENT_LIST_DIR}/media_test_support.h
          ${CMAKE_CURRENT_LIST_DIR}/media_test_support.cpp)
