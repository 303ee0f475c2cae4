# The checkers' canaries.

# Canaries: planted faults that each checker must catch, run as tests that
# pass only on the checker's report, so that a checker silently lost (flags
# dropped, a tool missing its instrumentation) fails the run.
if(NUMERANT_SANITIZE)
  add_executable(address_canary canary/address_canary.cpp)
  add_executable(undefined_canary canary/undefined_canary.cpp)
  target_compile_options(address_canary PRIVATE -O0)
  target_compile_options(undefined_canary PRIVATE -O0)
  add_test(NAME canary.AddressSanitizerReportsAnOverflow COMMAND address_canary)
  set_tests_properties(canary.AddressSanitizerReportsAnOverflow PROPERTIES
    PASS_REGULAR_EXPRESSION "AddressSanitizer: heap-buffer-overflow"
    FAIL_REGULAR_EXPRESSION "without a report")
  add_test(NAME canary.UndefinedSanitizerReportsASignedOverflow COMMAND undefined_canary)
  add_test(NAME canary.UndefinedSanitizerReportsAnOutOfRangeConversion
           COMMAND undefined_canary float)
  # The report, and no recovery: a program that goes on after it (with
  # -fsanitize-recover) prints "without a report", which fails the canary.
  set_tests_properties(canary.UndefinedSanitizerReportsASignedOverflow PROPERTIES
    PASS_REGULAR_EXPRESSION "runtime error: signed integer overflow"
    FAIL_REGULAR_EXPRESSION "without a report")
  set_tests_properties(canary.UndefinedSanitizerReportsAnOutOfRangeConversion PROPERTIES
    PASS_REGULAR_EXPRESSION "runtime error: 1e\\+300 is outside the range"
    FAIL_REGULAR_EXPRESSION "without a report")
  # And the engine itself is built with them: each of its own objects.
  add_test(NAME canary.EngineIsInstrumented
           COMMAND ${NUMERANT_PROGRAM_CHECK} instrumented nm $<TARGET_FILE:numerant_186>
                   convert.cpp.o checks.cpp.o front_end.cpp.o)
endif()
if(NUMERANT_VALGRIND AND NOT NUMERANT_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
  add_executable(memory_canary canary/memory_canary.cpp)
  target_compile_options(memory_canary PRIVATE -O0 -g)
  # The same valgrind options as the programs' tests, which must see 99.
  add_test(NAME canary.ValgrindReportsAnUninitialisedReadAndALeak
           COMMAND ${NUMERANT_PROGRAM_CHECK} valgrind ${NUMERANT_VALGRIND} 99
                   $<TARGET_FILE:memory_canary>)
endif()
# The engine built without holding its floating-point environment, under the
# environment tests: rounding upward must give other digits there (natively,
# in both arithmetics). In every build, under every emulator too, the tests
# also show that the engine's own conversion, called without the hold,
# gives other digits there.
if(NOT CMAKE_CROSSCOMPILING AND NOT NUMERANT_SANITIZE)
  list(TRANSFORM NUMERANT_LIBRARY_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/
       OUTPUT_VARIABLE NUMERANT_UNGUARDED_SOURCES)
  add_library(numerant_unguarded STATIC ${NUMERANT_UNGUARDED_SOURCES})
  target_link_libraries(numerant_unguarded PUBLIC numerant_flags)
  target_compile_options(numerant_unguarded PRIVATE ${NUMERANT_LIBRARY_OPTIMISATION} ${NUMERANT_DOUBLE_FLAGS})
  target_compile_definitions(numerant_unguarded PUBLIC ${NUMERANT_SOFT_FPU_DEFINE}
                             NUMERANT_UNGUARDED_ENVIRONMENT=1)
  numerant_own_code(numerant_unguarded)
  add_executable(environment_canary unit/environment_test.cpp)
  target_link_libraries(environment_canary PRIVATE numerant_unguarded GTest::gtest_main)
  target_compile_options(environment_canary PRIVATE ${NUMERANT_TEST_OPTIONS})
  target_include_directories(environment_canary PRIVATE ${NUMERANT_GENERATED_TESTS})
  target_compile_definitions(environment_canary PRIVATE
    NUMERANT_DIFFERENTIAL_PERCENT=${NUMERANT_DIFFERENTIAL_PERCENT}
    NUMERANT_NO_THREADS=${NUMERANT_NO_THREADS})
  add_test(NAME canary.EnvironmentTestsSeeAnUnguardedEngine
           COMMAND environment_canary --gtest_filter=Changes/FromAHostThatChangedIt.*/RoundingUpward)
  set_tests_properties(canary.EnvironmentTestsSeeAnUnguardedEngine PROPERTIES
    PASS_REGULAR_EXPRESSION "numbers differ from the default environment's in RoundingUpward")
  # With the x87's arithmetic every row of the table, each alone, fails
  # there; and the check says so of a guarded engine's tests, whose rows
  # pass. (The software arithmetic meets no x87 control, and raises no flag
  # but inexact: those rows cannot fail in it.)
endif()
if(NOT CMAKE_CROSSCOMPILING AND NOT NUMERANT_SANITIZE AND NOT NUMERANT_SOFT_FPU AND
   CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
  add_test(NAME canary.EveryEnvironmentRowSeesAnUnguardedEngine
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/environment_rows_check.sh
                   $<TARGET_FILE:environment_canary>)
  set_tests_properties(canary.EveryEnvironmentRowSeesAnUnguardedEngine PROPERTIES
    PASS_REGULAR_EXPRESSION "all [0-9]+ rows fail against an unguarded engine")
  list(GET NUMERANT_UNIT_TEST_BUILDS 0 guarded_build)
  if(TARGET unit_tests_${guarded_build})
    add_test(NAME canary.EnvironmentRowsCheckSeesAGuardedEngine
             COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/environment_rows_check.sh
                     $<TARGET_FILE:unit_tests_${guarded_build}>)
    set_tests_properties(canary.EnvironmentRowsCheckSeesAGuardedEngine PROPERTIES
      PASS_REGULAR_EXPRESSION "passes against an unguarded engine")
  endif()
endif()
# The programs as started under a library loaded before them that changes
# the floating-point environment: those linked dynamically (a static one
# loads nothing) print the reference's bytes; a program made of the
# unguarded engine prints other digits so loaded, and the reference's
# without.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND NOT NUMERANT_SANITIZE AND
   CMAKE_C_COMPILER)
  add_library(changed_environment MODULE support/changed_environment.c)
  find_library(NUMERANT_ENVIRONMENT_MATH m)
  if(NUMERANT_ENVIRONMENT_MATH)
    target_link_libraries(changed_environment PRIVATE ${NUMERANT_ENVIRONMENT_MATH})
  endif()
  list(TRANSFORM NUMERANT_PLATFORM_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/
       OUTPUT_VARIABLE NUMERANT_UNGUARDED_PLATFORM_SOURCES)
  add_executable(numerant-unguarded ${PROJECT_SOURCE_DIR}/cli/main.cpp
                 ${NUMERANT_UNGUARDED_PLATFORM_SOURCES})
  target_link_libraries(numerant-unguarded PRIVATE numerant_unguarded)
  set(NUMERANT_ENVIRONMENT_CHECK ${PROJECT_SOURCE_DIR}/tests/environment_check.sh
      $<TARGET_FILE:changed_environment> $<TARGET_FILE:numerant-186>)
  set(NUMERANT_DYNAMIC_PROGRAMS "")
  if(TARGET numerant-287)
    list(APPEND NUMERANT_DYNAMIC_PROGRAMS numerant-287)
  endif()
  if(TARGET numerant-186-dynamic)
    list(APPEND NUMERANT_DYNAMIC_PROGRAMS numerant-186-dynamic)
  endif()
  foreach(program ${NUMERANT_DYNAMIC_PROGRAMS})
    add_test(NAME environment.${program}IgnoresAnInheritedEnvironment
             COMMAND ${NUMERANT_ENVIRONMENT_CHECK} $<TARGET_FILE:${program}>)
  endforeach()
  add_test(NAME canary.EnvironmentUnguardedProgramDiffers
           COMMAND ${NUMERANT_ENVIRONMENT_CHECK} $<TARGET_FILE:numerant-unguarded> differs)
endif()
if(NUMERANT_GROFF)
  # A page with a fault the lint must see: an unknown request.
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/faulty.1 ".TH FAULTY 1\n.SH NAME\n.XYZZY nothing\n")
  add_test(NAME canary.ManualLintSeesAFault
           COMMAND ${NUMERANT_GROFF} -man -ww -z ${CMAKE_CURRENT_BINARY_DIR}/faulty.1)
  set_tests_properties(canary.ManualLintSeesAFault PROPERTIES PASS_REGULAR_EXPRESSION "warning")
endif()
