# Run as a script after a test program is built (see kvt_add_gtest): asks the program for its tests
# and writes a CTest file that registers one entry per test suite, so each suite runs in one process
# and pays the program's start-up once rather than once per test.
#   -D PROGRAM=<path> -D NAME=<test program> -D LABEL=<area> -D WORKDIR=<dir> -D OUTPUT=<ctest file>
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
                WORKING_DIRECTORY ${WORKDIR}
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status
                TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NAME}: listing its tests failed (${status}):\n${errors}")
endif()

# The listing names a suite at the start of a line ("Suite.", "Prefix/Suite.", "Suite/0.  # TypeParam")
# and indents its tests.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_|/DISABLED_")
      continue()
    endif()
    string(APPEND content
      "add_test([=[${NAME}.${suite}]=] [==[${PROGRAM}]==] [=[--gtest_filter=${suite}.*]=])\n"
      "set_tests_properties([=[${NAME}.${suite}]=] PROPERTIES LABELS [=[${LABEL}]=] "
      "WORKING_DIRECTORY [==[${WORKDIR}]==] SKIP_REGULAR_EXPRESSION [=[\\[  SKIPPED \\]]=])\n")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${content}")
