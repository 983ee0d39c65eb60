# The media engine: libmpv player, video view and their render paths.
target_sources(rudaviz_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/media_engine.h
  ${CMAKE_CURRENT_LIST_DIR}/media_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_source.h
  ${CMAKE_CURRENT_LIST_DIR}/media_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mpv_names.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_node.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_node.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mpv_core.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_core.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mpv_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media_player.h
  ${CMAKE_CURRENT_LIST_DIR}/media_player.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface_link.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_render_context.h
  ${CMAKE_CURRENT_LIST_DIR}/mpv_render_context.cpp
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
