# trovim_add_test_suites(target [SUITES suite...] [BY_TEST suite[=seconds]...] [RUN name]
# [LAUNCHER command...] [ENVIRONMENT var=value...] [PROPERTIES name value...]): one ctest test
# per gtest suite of the test program (of SUITES only, where given), named "<Suite>.*" and run
# as `<program> --gtest_filter=<Suite>.*`. A process per single test would start the program
# (and, for window tests, Qt) once for every test and set up each suite's shared data again
# for each of its tests; most of the test time went there. The suites are listed when ctest
# starts, from the built program, so added tests need no new configure.
# The suites of BY_TEST, long enough as one ctest test to come near ctest's limit on a busy
# machine, run one ctest test per test, "<Suite>.<Test>"; with "=seconds" each of those has a
# limit of its own (ctest's --timeout sets only the limit of tests without one) and starts
# early. RUN names another run of the suites, "<run>.<Suite>.*", through LAUNCHER (a command
# that runs the program given after it). A suite of SUITES or BY_TEST that the program does
# not hold fails as "<Suite>.NOT_FOUND", so a renamed suite is not run whole again unseen.
set(TROVIM_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

function(trovim_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "RUN" "SUITES;BY_TEST;LAUNCHER;ENVIRONMENT;PROPERTIES")
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  set(not_built "${target}_NOT_BUILT")
  if(arg_RUN)
    string(MAKE_C_IDENTIFIER "${arg_RUN}" run)
    string(APPEND base "_${run}")
    set(not_built "${arg_RUN}.${not_built}")
  endif()
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(tests_file [==[${base}_tests.cmake]==])
if(NOT EXISTS \"\${program}\")
  add_test([==[${not_built}]==] ${target}_NOT_BUILT)
  return()
endif()
if(NOT EXISTS \"\${tests_file}\" OR NOT \"\${tests_file}\" IS_NEWER_THAN \"\${program}\"
   OR NOT \"\${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\"
   OR NOT \"\${tests_file}\" IS_NEWER_THAN [==[${TROVIM_LIST_SUITES_SCRIPT}]==])
  set(PROGRAM \"\${program}\")
  set(TESTS_FILE \"\${tests_file}\")
  set(SUITES [==[${arg_SUITES}]==])
  set(BY_TEST [==[${arg_BY_TEST}]==])
  set(RUN [==[${arg_RUN}]==])
  set(LAUNCHER [==[${arg_LAUNCHER}]==])
  set(ENVIRONMENT [==[${arg_ENVIRONMENT}]==])
  set(PROPERTIES [==[${arg_PROPERTIES}]==])
  include([==[${TROVIM_LIST_SUITES_SCRIPT}]==])
endif()
include(\"\${tests_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# trovim_add_setting_runs(target prefix variable values SUITES suite... [SUFFIX text]
# [ENVIRONMENT var=value...]): the suites of the test program again with the environment
# variable set to each value (and the suffix), one ctest test per value and suite named
# "<prefix>.<value>.<Suite>". A suite that selects no test fails too, so a renamed suite is not
# lost.
function(trovim_add_setting_runs target prefix variable values)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "SUFFIX" "SUITES;ENVIRONMENT")
  if(NOT TARGET ${target})
    return()
  endif()
  foreach(value ${values})
    foreach(suite ${arg_SUITES})
      set(name ${prefix}.${value}.${suite})
      add_test(NAME ${name} COMMAND ${target} --gtest_filter=${suite}.*)
      set(environment ${variable}=${value}${arg_SUFFIX} ${arg_ENVIRONMENT})
      set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${environment}"
        PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [1-9][0-9]* tests?\\."
        FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
    endforeach()
  endforeach()
endfunction()

# trovim_add_locale_runs(target SUITES suite... [ENVIRONMENT var=value...]): the suites under
# each locale of TROVIM_TEST_LOCALES (LC_ALL), named "Locale.<locale>.<Suite>" (de_DE: a
# decimal comma; fr_FR: the same; tr_TR: 'i' is not the lower case of 'I'; ar_EG: Qt's
# decimal sign is U+066B and its digits are Arabic-Indic; ru_RU: the system's messages are in
# Cyrillic, which the program's code page does not hold). The program takes its locale from
# the environment as trovim does, so a number or case change that follows the user's locale
# fails there.
set(TROVIM_TEST_LOCALES de_DE fr_FR tr_TR ar_EG ru_RU)

function(trovim_add_locale_runs target)
  trovim_add_setting_runs(${target} Locale LC_ALL "${TROVIM_TEST_LOCALES}" SUFFIX .UTF-8 ${ARGN})
endfunction()

# trovim_add_zone_runs(target SUITES suite... [ENVIRONMENT var=value...]): the suites under
# each time zone of TROVIM_TEST_ZONES (TZ), named "Zone.<zone>.<Suite>" (America/New_York:
# summer time; Australia/Adelaide: half an hour off the hour, with summer time). The program
# takes its offset from the zone as trovim does, so a time that takes local time for UTC, or
# the reverse, fails there.
set(TROVIM_TEST_ZONES America/New_York Australia/Adelaide)

function(trovim_add_zone_runs target)
  trovim_add_setting_runs(${target} Zone TZ "${TROVIM_TEST_ZONES}" ${ARGN})
endfunction()
