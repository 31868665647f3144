# vexo_add_tests(LABEL <label> [SUBDIR <folder>] LIBS <targets...>)
#
# Builds one GoogleTest executable per *_test.cpp and *_fuzz.cpp file in tests/ (or SUBDIR) of the
# calling folder and registers each with CTest. Test executables go to tests/ of the build tree, apart
# from bin/, so that a test decides itself which card libraries it loads. Files ending in _fuzz.cpp
# get the label "fuzz" (short, fixed-time runs), the others the folder's label.
function(vexo_add_tests)
  cmake_parse_arguments(ARG "" "LABEL;SUBDIR" "LIBS" ${ARGN})
  if(NOT ARG_SUBDIR)
    set(ARG_SUBDIR tests)
  endif()
  file(GLOB test_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SUBDIR}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_SUBDIR}/*_fuzz.cpp)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix ${folder})
  foreach(source ${test_sources})
    get_filename_component(name ${source} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main
                          Threads::Threads)
    target_compile_definitions(${target} PRIVATE
      VEXO_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
      VEXO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
      VEXO_FIXTURE_DIR="${CMAKE_BINARY_DIR}/fixtures")
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${target} COMMAND ${target})
    if(name MATCHES "_fuzz$")
      set(label fuzz)
    else()
      set(label ${ARG_LABEL})
    endif()
    set_tests_properties(${target} PROPERTIES LABELS ${label} TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endforeach()
endfunction()
