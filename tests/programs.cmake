# The programs and the library as built: the C interface from C, no
# allocation, valgrind, the manual page, what each program loads.

# The C interface, from a program in C (C99, every warning an error),
# linked with the library as other projects link it. The programs need no
# C compiler, so a configure without one still builds them; the test run
# then fails, saying what is missing.
include(CheckLanguage)
check_language(C)
if(CMAKE_C_COMPILER)
  enable_language(C)
  add_executable(c_interface_test c/c_interface_test.c)
  target_link_libraries(c_interface_test PRIVATE numerant::convert)
  target_include_directories(c_interface_test PRIVATE ${NUMERANT_GENERATED_TESTS})
  set_target_properties(c_interface_test PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON
    C_EXTENSIONS OFF LINKER_LANGUAGE CXX)
  target_compile_options(c_interface_test PRIVATE -Wall -Wextra -pedantic
    $<$<BOOL:${NUMERANT_WERROR}>:-Werror>)
  add_test(NAME c_interface.FromAProgramInC COMMAND c_interface_test)
else()
  message(STATUS "numerant: no C compiler, so the C interface's test from C is not built")
  add_test(NAME c_interface.NeedsACCompiler
           COMMAND sh -c "echo 'numerant: the C interface was not tested from C: no C compiler \
was found. Install one (Debian: apt-get install gcc), then configure and build again.' >&2; exit 1")
endif()

# No allocation at run time: a program that counts every malloc made inside
# the entry point (its own replacement of malloc needs glibc, and cannot sit
# beside the sanitizers' own).
if(NOT NUMERANT_SANITIZE AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_executable(allocation_test allocation/allocation_test.cpp)
  target_link_libraries(allocation_test PRIVATE numerant_186)
  add_test(NAME allocation.NoneInARun COMMAND allocation_test)
endif()

# valgrind's memcheck on a representative run of each program: no errors,
# nothing lost, and the program's own status, its count of 3. Anything else
# fails: valgrind's 99 for an error it found, a signal, a program missing.
# valgrind cannot follow a static C library's own start-up, and reports it:
# not the static numerant-8086, and numerant-186, static too, as its own
# objects linked dynamically (the program it is, but for the C library).
find_program(NUMERANT_VALGRIND valgrind)
if(NUMERANT_VALGRIND AND NOT NUMERANT_SANITIZE AND NOT CMAKE_CROSSCOMPILING)
  add_executable(numerant-186-dynamic ${PROJECT_SOURCE_DIR}/cli/main.cpp)
  target_link_libraries(numerant-186-dynamic PRIVATE numerant_186)
  numerant_own_code(numerant-186-dynamic)
  target_link_options(numerant-186-dynamic PRIVATE ${NUMERANT_DYNAMIC_LINK} ${NUMERANT_186_LTO_LINK}
                      -Wl,--as-needed)
  foreach(build ${NUMERANT_PROGRAM_BUILDS})
    if(build STREQUAL "8086")
      continue()
    endif()
    set(program numerant-${build})
    if(build STREQUAL "186")
      set(program numerant-186-dynamic)
    endif()
    add_test(NAME valgrind.${build}
             COMMAND ${NUMERANT_PROGRAM_CHECK} valgrind ${NUMERANT_VALGRIND} 3
                     $<TARGET_FILE:${program}> 10 3 14.5 -0.1 FF 1.2.3 100000.1)
  endforeach()
endif()

# The manual page renders without a single warning.
find_program(NUMERANT_GROFF groff)
if(NUMERANT_GROFF)
  add_test(NAME manual.RendersWithoutWarnings
           COMMAND ${NUMERANT_PROGRAM_CHECK} manual ${NUMERANT_GROFF} ${PROJECT_SOURCE_DIR}/man/numerant.1)
endif()

# numerant-8086 and numerant-186 are static, and numerant-287 loads the C
# library alone.
if(NOT NUMERANT_SANITIZE AND NOT CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  foreach(build ${NUMERANT_PROGRAM_BUILDS})
    if(build STREQUAL "8086" OR build STREQUAL "186")
      add_test(NAME programs.${build}IsStatic
               COMMAND ${NUMERANT_PROGRAM_CHECK} static objdump $<TARGET_FILE:numerant-${build}>)
    else()
      add_test(NAME programs.${build}LoadsOnlyTheCLibrary
               COMMAND ${NUMERANT_PROGRAM_CHECK} loads objdump "${NUMERANT_C_LIBRARIES}"
                       $<TARGET_FILE:numerant-${build}>)
    endif()
  endforeach()
endif()
