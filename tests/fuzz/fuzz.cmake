# Fuzz targets of the parsers that read outside input. Each is one file with
# LLVMFuzzerTestOneInput and a corpus folder of the same name (seeds and every
# input that once crashed). The normal build links each with corpus_driver.cpp
# and runs its corpus once as a suite; with RUDAVIZ_FUZZ (clang, see
# bench/fuzz/run) each is also a libFuzzer executable, fuzz_<name>.
set(RUDAVIZ_FUZZ_CLIENT_TARGETS
  env_file update_manifest catalogue_records realtime_frames deep_link push_payload)
set(RUDAVIZ_FUZZ_BACKEND_TARGETS rest_query jwt byte_range)

foreach(target IN LISTS RUDAVIZ_FUZZ_CLIENT_TARGETS RUDAVIZ_FUZZ_BACKEND_TARGETS)
  set(source ${CMAKE_CURRENT_LIST_DIR}/fuzz_${target}.cpp)
  set(corpus ${CMAKE_CURRENT_LIST_DIR}/corpus/${target})
  if(target IN_LIST RUDAVIZ_FUZZ_BACKEND_TARGETS)
    rudaviz_add_test(fuzz_corpus_${target} STANDALONE
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/corpus_driver.cpp ${source}
      LIBS localbackend_core TIMEOUT 120)
  else()
    rudaviz_add_test(fuzz_corpus_${target}
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/corpus_driver.cpp ${source}
      TIMEOUT 120)
  endif()
  target_compile_definitions(fuzz_corpus_${target} PRIVATE RUDAVIZ_FUZZ_CORPUS="${corpus}")

  if(RUDAVIZ_FUZZ)
    qt_add_executable(fuzz_${target} ${source})
    target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
    if(target IN_LIST RUDAVIZ_FUZZ_BACKEND_TARGETS)
      target_link_libraries(fuzz_${target} PRIVATE localbackend_core)
    else()
      target_link_libraries(fuzz_${target} PRIVATE rudaviz_core)
    endif()
  endif()
endforeach()

# What the fuzzers found, as unit tests of the parsers.
rudaviz_add_test(fuzz_backend_findings STANDALONE TIMEOUT 60
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_backend_findings.cpp
  LIBS localbackend_core)
