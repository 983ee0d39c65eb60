# The stores and the environment file. The stores' kill tests run a writer
# process of their own and SIGKILL it mid-write.
qt_add_executable(platform_store_writer ${CMAKE_CURRENT_LIST_DIR}/store_writer.cpp)
target_link_libraries(platform_store_writer PRIVATE rudaviz_core)

foreach(stores_suite key_value_store preference_store)
  rudaviz_add_test(platform_${stores_suite} TIMEOUT 60 SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_${stores_suite}.cpp
    ${CMAKE_CURRENT_LIST_DIR}/kill_mid_write.cpp)
  add_dependencies(platform_${stores_suite} platform_store_writer)
  target_compile_definitions(platform_${stores_suite} PRIVATE
    STORE_WRITER="$<TARGET_FILE:platform_store_writer>")
endforeach()

rudaviz_add_test(platform_env_file TIMEOUT 30 SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_env_file.cpp)
