# Shared build helpers of the package.

# Adds each listed folder that holds a CMakeLists.txt.
function(kvt_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# kvt_add_gtest(NAME <name> LABEL <area> SOURCES ... [LIBS ...])
# One GoogleTest executable, registered with CTest under the area's label. Every test runs
# against a fresh sandbox root of its own (see source/platform/win/sandbox.h); the test-support
# library (tests/support: the SandboxTest fixture) is linked into every one.
function(kvt_add_gtest)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kvttestsupport GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE KVT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KVT_BIN_DIR="${KVT_BIN_DIR}")
  gtest_discover_tests(${T_NAME} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60)
endfunction()

# Adds every sub-folder of the current folder that holds a CMakeLists.txt, in name order.
function(kvt_add_all_subdirectories)
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT dirs)
  kvt_add_subdirectories(${dirs})
endfunction()

# kvt_add_benchmark(NAME <name> SOURCES ... [LIBS ...])
function(kvt_add_benchmark)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${B_NAME} PRIVATE KVT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KVT_BIN_DIR="${KVT_BIN_DIR}")
endfunction()

# kvt_add_fuzzer(NAME <name> SOURCES ... [LIBS ...] [DEPENDS targets...])
# One libFuzzer target (only with KVT_FUZZ). Its seeds are the folder corpus/<name> beside it, its
# dictionary <name>.dict when there is one; scripts/fuzz.sh runs it. The target kvtfuzzers builds all.
function(kvt_add_fuzzer)
  if(NOT KVT_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS;DEPENDS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${F_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/source ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${F_NAME} PRIVATE KVT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KVT_BIN_DIR="${KVT_BIN_DIR}")
  if(F_DEPENDS)
    add_dependencies(${F_NAME} ${F_DEPENDS})
  endif()
  if(NOT TARGET kvtfuzzers)
    add_custom_target(kvtfuzzers)
  endif()
  add_dependencies(kvtfuzzers ${F_NAME})
  # scripts/fuzz.sh finds each target's seeds and dictionary through this list.
  set_property(GLOBAL APPEND PROPERTY KVT_FUZZERS "${F_NAME}=${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()
