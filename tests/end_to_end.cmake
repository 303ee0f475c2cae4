# The end-to-end tests: the programs spawned as a user runs them.

# The end-to-end tests spawn the programs with POSIX calls: on Windows they
# are built natively instead, with NUMERANT_E2E_PROGRAMS naming the .exe
# files and NUMERANT_E2E_EMULATOR tests/support/wine.sh (or wine).
if(NOT WIN32)
  add_executable(end_to_end_tests e2e/end_to_end_test.cpp e2e/hostile_input_test.cpp
    e2e/output_failure_test.cpp e2e/wine_retry_test.cpp)
  target_link_libraries(end_to_end_tests PRIVATE numerant_checked GTest::gtest_main util)
  target_compile_options(end_to_end_tests PRIVATE ${NUMERANT_TEST_OPTIONS})
  set(NUMERANT_EXECUTABLES "")
  foreach(build ${NUMERANT_PROGRAM_BUILDS})
    list(APPEND NUMERANT_EXECUTABLES "$<TARGET_FILE:numerant-${build}>")
  endforeach()
  # Under a cross build the programs run through the same emulator as the tests.
  set(NUMERANT_E2E_EMULATOR_LIST ${CMAKE_CROSSCOMPILING_EMULATOR})
  # Or the end-to-end tests, built here, run another build's programs through
  # an emulator: a Windows build's under wine, say.
  set(NUMERANT_E2E_PROGRAMS "" CACHE STRING
      "Programs of another build (a list) for the end-to-end tests to run instead of this build's")
  set(NUMERANT_E2E_EMULATOR "" CACHE STRING "The emulator NUMERANT_E2E_PROGRAMS run under (a list)")
  if(NUMERANT_E2E_PROGRAMS)
    set(NUMERANT_EXECUTABLES ${NUMERANT_E2E_PROGRAMS})
    set(NUMERANT_E2E_EMULATOR_LIST ${NUMERANT_E2E_EMULATOR})
  endif()
  list(JOIN NUMERANT_EXECUTABLES "," NUMERANT_EXECUTABLE_LIST)
  list(JOIN NUMERANT_E2E_EMULATOR_LIST "," NUMERANT_EMULATOR_LIST)
  # Windows programs (.exe) get their arguments, argv[0] and console from
  # Windows; WASI programs get the bytes they are given, as Linux programs do.
  if(NUMERANT_E2E_PROGRAMS MATCHES "[.]exe(;|$)")
    set(NUMERANT_E2E_WINDOWS ON)
  else()
    set(NUMERANT_E2E_WINDOWS OFF)
  endif()
  # A cross build compares its programs' bytes with those of a native build's
  # numerant-186 (NUMERANT_REFERENCE_PROGRAM, run without the emulator).
  set(NUMERANT_REFERENCE_PROGRAM "" CACHE FILEPATH
      "A numerant program of another build whose bytes the programs here must match")
  # Under an emulator, or under the sanitizers (whose runtime takes 10-13 ms
  # to start a program here, against 1 ms), a start costs far more than the
  # numbers it converts: the builds are then compared on a fifth as many
  # command lines, each nearly twice as long.
  if(NUMERANT_DIFFERENTIAL_PERCENT LESS 100 OR NUMERANT_SANITIZE)
    set(NUMERANT_E2E_FEWER_STARTS 1)
  else()
    set(NUMERANT_E2E_FEWER_STARTS 0)
  endif()
  target_compile_definitions(end_to_end_tests PRIVATE
    "NUMERANT_EXECUTABLES=\"${NUMERANT_EXECUTABLE_LIST}\""
    "NUMERANT_EMULATOR=\"${NUMERANT_EMULATOR_LIST}\""
    "NUMERANT_REFERENCE_PROGRAM=\"${NUMERANT_REFERENCE_PROGRAM}\""
    $<$<BOOL:${NUMERANT_E2E_WINDOWS}>:NUMERANT_E2E_FOREIGN=1>
    NUMERANT_E2E_FEWER_STARTS=${NUMERANT_E2E_FEWER_STARTS})
  gtest_discover_tests(end_to_end_tests TEST_PREFIX "e2e." DISCOVERY_TIMEOUT 60
                       DISCOVERY_MODE ${NUMERANT_DISCOVERY_MODE})
endif()
