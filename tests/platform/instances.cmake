# The thin instance() access points: a probe process asks one with nothing
# installed and is expected to end there.
qt_add_executable(platform_instance_probe ${CMAKE_CURRENT_LIST_DIR}/instance_probe.cpp)
target_link_libraries(platform_instance_probe PRIVATE rudaviz_core)

rudaviz_add_test(platform_installed_instances TIMEOUT 60 SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/tst_installed_instances.cpp)
add_dependencies(platform_installed_instances platform_instance_probe)
target_compile_definitions(platform_installed_instances PRIVATE
  INSTANCE_PROBE="$<TARGET_FILE:platform_instance_probe>")
