# The players: the progress rules without a server, the film and episode
# players' states against the local back end's catalogue and media server.
rudaviz_add_test(players_progress TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/players/tst_playback_progress.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../controllers/manual_clock.h)
target_include_directories(players_progress PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../controllers ${PROJECT_SOURCE_DIR}/src/screens/players)

add_library(player_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/players/player_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/players/player_fixture.cpp)
set_target_properties(player_test_support PROPERTIES AUTOMOC ON)
target_include_directories(player_test_support PUBLIC
  ${CMAKE_CURRENT_LIST_DIR}/../controllers ${CMAKE_CURRENT_LIST_DIR}/../providers
  ${PROJECT_SOURCE_DIR}/src/screens/players)
target_link_libraries(player_test_support PUBLIC rudaviz_core rudaviz_test_support catalogue_test_support
                                                 Qt6::Quick Qt6::Test)

foreach(suite movie episode)
  rudaviz_add_test(players_${suite}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/players/tst_${suite}_player.cpp
    LIBS player_test_support
    TIMEOUT 240)
  add_dependencies(players_${suite} localbackend)
endforeach()

rudaviz_add_test(players_screens TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/players/tst_player_screens.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../media/media_test_support.h
          ${CMAKE_CURRENT_LIST_DIR}/../media/media_test_support.cpp
  LIBS rudaviz_shell_fixture)
target_include_directories(players_screens PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../media
                                                   ${PROJECT_SOURCE_DIR}/src/screens/players)
add_dependencies(players_screens localbackend)

# Not a suite: the client with a hook that opens the film player, for
# screenshots of the OpenGL path under Xvfb.
qt_add_executable(player_demo_runner ${CMAKE_CURRENT_LIST_DIR}/players/player_demo_runner.cpp)
target_include_directories(player_demo_runner PRIVATE ${PROJECT_SOURCE_DIR}/src/screens/players)
target_link_libraries(player_demo_runner PRIVATE rudaviz_core rudaviz_coreplugin)

# The trailer player: its address parser and reports without a web view,
# then the real web view against the local back end's embedded player.
rudaviz_add_test(players_trailer_state TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/players/tst_trailer_state.cpp)
target_include_directories(players_trailer_state PRIVATE ${PROJECT_SOURCE_DIR}/src/screens/players)

rudaviz_add_test(players_trailer TIMEOUT 120
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/players/tst_trailer_player.cpp
  LIBS rudaviz_shell_fixture)
target_include_directories(players_trailer PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR}/src/screens/players)
add_dependencies(players_trailer localbackend)

# The picture-in-picture window: its geometry and stored placement alone,
# then over the players opened by their routes.
rudaviz_add_test(players_pip_geometry TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/players/tst_pip_geometry.cpp)
target_include_directories(players_pip_geometry PRIVATE ${PROJECT_SOURCE_DIR}/src/screens/players)

rudaviz_add_test(players_pip TIMEOUT 180
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/players/tst_pip_window.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../media/media_test_support.h
          ${CMAKE_CURRENT_LIST_DIR}/../media/media_test_support.cpp
  LIBS rudaviz_shell_fixture)
target_include_directories(players_pip PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/../media
                                               ${PROJECT_SOURCE_DIR}/src/screens/players)
add_dependencies(players_pip localbackend)
