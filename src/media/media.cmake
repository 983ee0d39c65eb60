# The media engine: libmpv player, video view and their render paths.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/media_engine.h
  ${CMAKE_CURRENT_LIST_DIR}/media_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_source.h
  ${CMAKE_CURRENT_LIST_DIR}/media_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_api.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_names.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_core.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mpv_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_player.h
  ${CMAKE_CURRENT_LIST_DIR}/media_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface_link.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_render_context.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_render_context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/retired_render_contexts.h
  ${CMAKE_CURRENT_LIST_DIR}/retired_render_contexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_surface.h
  ${CMAKE_CURRENT_LIST_DIR}/gl_video_surface.h
  ${CMAKE_CURRENT_LIST_DIR}/gl_video_surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sw_video_surface.h
  ${CMAKE_CURRENT_LIST_DIR}/sw_video_surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/video_view.h
  ${CMAKE_CURRENT_LIST_DIR}/video_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_demo.h
  ${CMAKE_CURRENT_LIST_DIR}/media_demo.cpp)
qt_target_qml_sources(rudaviz_core QML_FILES
  media/MediaDemoPage.qml)
# The OpenGL video surface draws into a QOpenGLFramebufferObject.
find_package(Qt6 REQUIRED COMPONENTS OpenGL)
target_link_libraries(rudaviz_core PUBLIC Qt6::OpenGL)

# The engine module: the only target that links libmpv. The client loads it
# on the first playback (MediaEngine::loadModule) from beside its executable,
# so a start where nothing plays never maps libmpv and its libraries.
set(RUDAVIZ_MEDIA_MODULE rudaviz_media_engine)
add_library(${RUDAVIZ_MEDIA_MODULE} MODULE
  ${CMAKE_CURRENT_LIST_DIR}/engine_api.h
  ${CMAKE_CURRENT_LIST_DIR}/module/mpv_node.h
  ${CMAKE_CURRENT_LIST_DIR}/module/mpv_node.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module/mpv_engine_module.cpp)
set_target_properties(${RUDAVIZ_MEDIA_MODULE} PROPERTIES
  PREFIX ""
  AUTOMOC OFF
  CXX_VISIBILITY_PRESET hidden
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
target_include_directories(${RUDAVIZ_MEDIA_MODULE} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(${RUDAVIZ_MEDIA_MODULE} PRIVATE Qt6::Core PkgConfig::MPV)
target_compile_definitions(rudaviz_core PRIVATE RUDAVIZ_MEDIA_MODULE="${RUDAVIZ_MEDIA_MODULE}")
# Whatever links the client's library finds the module built beside it.
add_dependencies(rudaviz_core ${RUDAVIZ_MEDIA_MODULE})
