# trovim_add_test_suites(target [ENVIRONMENT var=value...]): one ctest test per gtest
# suite of the test program, named "<Suite>.*" and run as `<program> --gtest_filter=<Suite>.*`.
# A process per single test would start the program (and, for window tests, Qt) once for
# every test and set up each suite's shared data again for each of its tests; most of the
# test time went there. The suites are listed when ctest starts, from the built program,
# so added tests need no new configure.
set(TROVIM_LIST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ListTestSuites.cmake)

function(trovim_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT")
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(tests_file [==[${base}_tests.cmake]==])
if(NOT EXISTS \"\${program}\")
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
  return()
endif()
if(NOT EXISTS \"\${tests_file}\" OR NOT \"\${tests_file}\" IS_NEWER_THAN \"\${program}\")
  set(PROGRAM \"\${program}\")
  set(TESTS_FILE \"\${tests_file}\")
  set(ENVIRONMENT [==[${arg_ENVIRONMENT}]==])
  include([==[${TROVIM_LIST_SUITES_SCRIPT}]==])
endif()
include(\"\${tests_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# trovim_add_locale_runs(target SUITES suite... [ENVIRONMENT var=value...]): the suites of the
# test program again under each locale of TROVIM_TEST_LOCALES (LC_ALL), one ctest test per
# locale and suite named "Locale.<locale>.<Suite>" (de_DE: a decimal comma; fr_FR: the same;
# tr_TR: 'i' is not the lower case of 'I'; ar_EG: Qt's decimal sign is U+066B and its digits
# are Arabic-Indic). The program takes its locale from the
# environment as trovim does, so a number or case change that follows the user's locale
# fails there. A suite that selects no test fails too, so a renamed suite is not lost.
set(TROVIM_TEST_LOCALES de_DE fr_FR tr_TR ar_EG)

function(trovim_add_locale_runs target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SUITES;ENVIRONMENT")
  if(NOT TARGET ${target})
    return()
  endif()
  foreach(locale ${TROVIM_TEST_LOCALES})
    foreach(suite ${arg_SUITES})
      set(name Locale.${locale}.${suite})
      add_test(NAME ${name} COMMAND ${target} --gtest_filter=${suite}.*)
      set(environment LC_ALL=${locale}.UTF-8 ${arg_ENVIRONMENT})
      set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${environment}"
        PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [1-9][0-9]* tests?\\."
        FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
    endforeach()
  endforeach()
endfunction()

# trovim_add_zone_runs(target SUITES suite... [ENVIRONMENT var=value...]): the suites of the
# test program again under each time zone of TROVIM_TEST_ZONES (TZ), one ctest test per zone
# and suite named "Zone.<zone>.<Suite>" (America/New_York: summer time; Australia/Adelaide:
# half an hour off the hour, with summer time). The program takes its offset from the zone
# as trovim does, so a time that takes local time for UTC, or the reverse, fails there. A
# suite that selects no test fails too.
set(TROVIM_TEST_ZONES America/New_York Australia/Adelaide)

function(trovim_add_zone_runs target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SUITES;ENVIRONMENT")
  if(NOT TARGET ${target})
    return()
  endif()
  foreach(zone ${TROVIM_TEST_ZONES})
    foreach(suite ${arg_SUITES})
      set(name Zone.${zone}.${suite})
      add_test(NAME ${name} COMMAND ${target} --gtest_filter=${suite}.*)
      set(environment TZ=${zone} ${arg_ENVIRONMENT})
      set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${environment}"
        PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] [1-9][0-9]* tests?\\."
        FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\]")
    endforeach()
  endforeach()
endfunction()
