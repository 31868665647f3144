# Coverage-guided fuzz targets (libFuzzer).
#
# Configure a separate build with clang and -DVEXO_FUZZ=ON (scripts/test.sh does this in
# build-fuzz/). Every library of the project is then compiled with coverage instrumentation
# (-fsanitize=fuzzer-no-link) beside the address and undefined-behaviour sanitizers, and each
# target registered here links libFuzzer's own main.
#
# vexo_add_fuzz_target(NAME <name> SOURCES <files...> LIBS <targets...> CORPUS <seed folder>
#                      [SECONDS <n>])
#
# Builds the executable fuzz_<name> into fuzz/ of the build tree and registers a CTest test
# fuzz_<name> with the label "libfuzzer": a short run (SECONDS, default 5) on a fixed seed that
# starts from the committed seed corpus and writes what it finds into a scratch folder of the
# build tree, never into the repository. `cmake --build <dir> --target fuzz_targets` builds them
# all. A long run by hand:
#   build-fuzz/fuzz/fuzz_<name> -max_total_time=600 build-fuzz/fuzz-corpus/<name> <seed folder>
option(VEXO_FUZZ "Build the coverage-guided fuzz targets (needs clang)" OFF)

if(VEXO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VEXO_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  add_custom_target(fuzz_targets)
endif()

function(vexo_add_fuzz_target)
  if(NOT VEXO_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "NAME;CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 5)
  endif()
  set(target fuzz_${ARG_NAME})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} Threads::Threads)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz_targets ${target})
  set(scratch ${CMAKE_BINARY_DIR}/fuzz-corpus/${ARG_NAME})
  add_test(NAME ${target}
           COMMAND sh -c "mkdir -p '${scratch}' && exec \"$0\" -seed=1 -max_total_time=${ARG_SECONDS} -timeout=10 -rss_limit_mb=2048 '${scratch}' '${ARG_CORPUS}'"
                   $<TARGET_FILE:${target}>)
  set_tests_properties(${target} PROPERTIES LABELS libfuzzer TIMEOUT 300
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
