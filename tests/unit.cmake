# The unit tests: every build's flags over the same tests.

set(NUMERANT_UNIT_TESTS
  unit/alphabet_test.cpp
  unit/checks_test.cpp
  unit/c_interface_test.cpp
  unit/c_words_test.cpp
  unit/coprocessor_test.cpp
  unit/dos_runtime_test.cpp
  unit/pipeline_test.cpp
  unit/front_end_test.cpp
  unit/output_blocks_test.cpp
  unit/run_capacity_test.cpp
  unit/soft_extended_test.cpp
  unit/backend_agreement_test.cpp
  unit/manual_test.cpp
  unit/shortcut_test.cpp
  unit/short_number_test.cpp
  unit/environment_test.cpp)
# The streams under a misbehaving writev: POSIX only.
if(NOT WIN32)
  list(APPEND NUMERANT_UNIT_TESTS unit/streams_test.cpp)
endif()

# qemu-i386 here never returns from starting a thread (a plain std::thread
# hangs under it): the tests that start one leave it out there.
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "qemu-i386")
  set(NUMERANT_NO_THREADS 1)
else()
  set(NUMERANT_NO_THREADS 0)
endif()

# A cross build lists its tests when they run, not when they are built:
# the build itself then needs no emulator (a Windows build without wine
# still makes its programs and its archive).
if(CMAKE_CROSSCOMPILING)
  set(NUMERANT_DISCOVERY_MODE PRE_TEST)
else()
  set(NUMERANT_DISCOVERY_MODE POST_BUILD)
endif()

# A test program is compiled as one unit: GoogleTest's and the standard
# library's headers read once, not once a file (a third of the time).
function(numerant_one_unit target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
endfunction()

# The unit tests, compiled with the flags of one build (so every
# optimisation level and the x87-only code generation run the same tests).
function(numerant_add_unit_tests build)
  add_executable(unit_tests_${build} ${NUMERANT_UNIT_TESTS})
  numerant_one_unit(unit_tests_${build})
  target_link_libraries(unit_tests_${build} PRIVATE numerant_${build} GTest::gtest_main)
  target_compile_options(unit_tests_${build} PRIVATE ${NUMERANT_TEST_OPTIONS})
  target_include_directories(unit_tests_${build} PRIVATE ${NUMERANT_GENERATED_TESTS})
  target_compile_definitions(unit_tests_${build} PRIVATE
    NUMERANT_DIFFERENTIAL_PERCENT=${NUMERANT_DIFFERENTIAL_PERCENT}
    NUMERANT_NO_THREADS=${NUMERANT_NO_THREADS}
    "NUMERANT_MANUAL_PAGE=\"${PROJECT_SOURCE_DIR}/man/numerant.1\"")
  gtest_discover_tests(unit_tests_${build} TEST_PREFIX "${build}." DISCOVERY_TIMEOUT 60
                       DISCOVERY_MODE ${NUMERANT_DISCOVERY_MODE})
endfunction()

# Every build's flags natively; under an emulator, where every test costs
# tenfold, the contract-checked build and the x87 one (its code generation
# is its own), the other programs being held to the native reference
# end to end.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(NUMERANT_UNIT_TEST_BUILDS_DEFAULT checked 287)
else()
  set(NUMERANT_UNIT_TEST_BUILDS_DEFAULT ${NUMERANT_BUILDS})
endif()
set(NUMERANT_UNIT_TEST_BUILDS "${NUMERANT_UNIT_TEST_BUILDS_DEFAULT}" CACHE STRING
    "The builds whose compiler flags the unit tests are run with")
foreach(build ${NUMERANT_BUILDS})
  if(NOT build STREQUAL "fuzz" AND build IN_LIST NUMERANT_UNIT_TEST_BUILDS)
    numerant_add_unit_tests(${build})
  endif()
endforeach()

# qemu-i386 keeps no x87 trap pending, so there the rows that a pending
# trap would end cannot fail. On an x86-64 host the i686 unit tests also
# run natively, through the cross toolchain's own loader: the environment
# tests, with each build's flags.
set(NUMERANT_I686_LOADER /usr/${NUMERANT_TRIPLET}/lib/ld-linux.so.2)
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR MATCHES "i.86" AND
   CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL "x86_64" AND EXISTS ${NUMERANT_I686_LOADER})
  foreach(build ${NUMERANT_UNIT_TEST_BUILDS})
    add_test(NAME native.${build}.FromAHostThatChangedIt
             COMMAND ${NUMERANT_I686_LOADER} --library-path /usr/${NUMERANT_TRIPLET}/lib
                     $<TARGET_FILE:unit_tests_${build}> --gtest_filter=*FromAHostThatChangedIt*)
  endforeach()
endif()
