# Writes OUT, a ctest file with one test per test suite of TEST_PROGRAM, each run as one process
# with --gtest_filter=SUITE.*; a suite whose every test skipped itself exits with 77, ctest's
# skipped. Run after each link of the test program, as gtest_discover_tests is.
execute_process(COMMAND ${TEST_PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests failed (${status}):\n${errors}")
endif()
# Parameter and type comments may hold anything, brackets and semicolons too: gone before the
# listing is taken apart.
string(REGEX REPLACE "#[^\n]*" "" listing "${listing}")
string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_/]*\\.[ \t]*" lines "\n${listing}")
set(text "")
set(count 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" suite)
  set(name "${suite}*")
  string(APPEND text "add_test([==[${name}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${name}]==] --all-skipped-status=77)\n"
    "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${SUITE_TIMEOUT} SKIP_RETURN_CODE 77)\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_PROGRAM} lists no test suites")
endif()
file(WRITE "${OUT}" "${text}")
