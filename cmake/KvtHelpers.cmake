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
# One GoogleTest executable, registered with CTest under the area's label, one entry per test suite.
# Every test runs against a fresh sandbox root of its own (see source/platform/win/sandbox.h); the test-support
# library (tests/support: the SandboxTest fixture) is linked into every one.
function(kvt_add_gtest)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} kvttestsupport GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE KVT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KVT_BIN_DIR="${KVT_BIN_DIR}")
  # CTest runs it one suite per process (cmake/KvtGTestSuites.cmake writes the entries after each build).
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_suites.cmake)
  add_custom_command(TARGET ${T_NAME} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${T_NAME}> -D NAME=${T_NAME} -D LABEL=${T_LABEL}
            -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D OUTPUT=${suites_file}
            -P ${CMAKE_SOURCE_DIR}/cmake/KvtGTestSuites.cmake
    VERBATIM)
  if(NOT EXISTS ${suites_file})
    file(WRITE ${suites_file} "")  # until the program is built
  endif()
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${suites_file})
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

# kvt_add_resource_module(TARGET <target> SCRIPT <file.rc> OUTPUT <module> [ALL] [INCLUDES dirs...]
#                         [DEFINES names...] [DEPENDS files...] [COMMENT text])
# A resource-only PE module as the package ships them: windres compiles the script (through cpp,
# run in the script's folder, with the names defined) to a COFF object, and ld links it into a DLL
# image without an entry point. The target builds the module.
find_program(KVT_WINDRES i686-w64-mingw32-windres REQUIRED)
find_program(KVT_PE_LD i686-w64-mingw32-ld REQUIRED)
function(kvt_add_resource_module)
  cmake_parse_arguments(R "ALL" "TARGET;SCRIPT;OUTPUT;COMMENT" "INCLUDES;DEFINES;DEPENDS" ${ARGN})
  get_filename_component(script_dir ${R_SCRIPT} DIRECTORY)
  get_filename_component(output_dir ${R_OUTPUT} DIRECTORY)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/${R_TARGET}.o)
  set(include_flags)
  foreach(dir IN LISTS R_INCLUDES)
    list(APPEND include_flags -I ${dir})
  endforeach()
  foreach(name IN LISTS R_DEFINES)
    list(APPEND include_flags -D ${name})
  endforeach()
  if(NOT R_COMMENT)
    get_filename_component(module_name ${R_OUTPUT} NAME)
    set(R_COMMENT "Building the resource module ${module_name}")
  endif()
  add_custom_command(
    OUTPUT ${R_OUTPUT}
    COMMAND ${KVT_WINDRES} --preprocessor=cpp ${include_flags} -i ${R_SCRIPT} -O coff -o ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${KVT_PE_LD} --dll -e 0 -s -o ${R_OUTPUT} ${object}
    WORKING_DIRECTORY ${script_dir}
    DEPENDS ${R_SCRIPT} ${R_DEPENDS}
    COMMENT "${R_COMMENT}"
    VERBATIM)
  if(R_ALL)
    add_custom_target(${R_TARGET} ALL DEPENDS ${R_OUTPUT})
  else()
    add_custom_target(${R_TARGET} DEPENDS ${R_OUTPUT})
  endif()
endfunction()
