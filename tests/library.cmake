# The library as others take it, and what it holds: consumers, the source
# archive, nothing for the tests alone, the Windows DLL and archive.

# The library as other projects take it: installed (find_package and
# pkg-config), inside their tree (add_subdirectory, FetchContent), from this
# build folder, and as a shared library. Each configures and builds a
# project of its own, with this build's compilers and flags.
find_program(NUMERANT_PKG_CONFIG pkg-config)
if(NOT CMAKE_CROSSCOMPILING AND NOT NUMERANT_SANITIZE AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  foreach(mode installed subproject fetched build-tree shared)
    if(mode STREQUAL "installed" AND NOT NUMERANT_PKG_CONFIG)
      message(STATUS "numerant: pkg-config not found: the installed-library test is skipped")
      continue()
    endif()
    add_test(NAME library.${mode}
             COMMAND ${PROJECT_SOURCE_DIR}/tests/library_check.sh ${mode} ${PROJECT_BINARY_DIR}
                     ${PROJECT_SOURCE_DIR})
    set_tests_properties(library.${mode} PROPERTIES ENVIRONMENT
      "CXX=${CMAKE_CXX_COMPILER};CC=${CMAKE_C_COMPILER};CXXFLAGS=${CMAKE_CXX_FLAGS};LDFLAGS=${CMAKE_EXE_LINKER_FLAGS};NUMERANT_C_LIBRARIES=${NUMERANT_C_LIBRARIES}")
  endforeach()
  set_tests_properties(library.shared library.subproject library.fetched PROPERTIES RUN_SERIAL ON)
endif()

# The source archive: git's files, no build folder, nothing ignored.
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME package.SourceArchiveHoldsGitsFiles
           COMMAND ${PROJECT_SOURCE_DIR}/tests/source_archive_check.sh ${PROJECT_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR})
endif()

# Nothing in the library is there for the tests alone: every function its
# objects define is called by its users or by its own code (read from the
# checked build, which inlines nothing); its canary plants one that is not.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CROSSCOMPILING AND CMAKE_NM AND CMAKE_OBJDUMP)
  set(NUMERANT_LIBRARY_OBJECTS "")
  foreach(source ${NUMERANT_LIBRARY_SOURCES})
    get_filename_component(name ${source} NAME)
    list(APPEND NUMERANT_LIBRARY_OBJECTS ${name}.o)
  endforeach()
  add_test(NAME library.HoldsNothingForTheTestsAlone
           COMMAND ${PROJECT_SOURCE_DIR}/tests/archive_check.sh ${CMAKE_NM} ${CMAKE_OBJDUMP}
                   $<TARGET_FILE:numerant_checked> ${NUMERANT_LIBRARY_OBJECTS} -- ${CMAKE_CXX_COMPILER})
endif()

# The Windows builds' tests start each program through wine_again.sh, which
# starts it again where wine itself failed around it, and on nothing else,
# and which starts it through wine.sh.
if(NOT WIN32)
  add_test(NAME support.WineAgainRetriesOnlyWinesOwnFaults
           COMMAND ${PROJECT_SOURCE_DIR}/tests/wine_again_check.sh
                   ${PROJECT_SOURCE_DIR}/tests/support/wine_again.sh)
  # wine.sh starts a 64-bit program with wine's 64-bit loader (about half
  # the time of a start through `wine`) and any other through `wine`, each
  # with the address space laid out without randomization where it can be.
  add_test(NAME support.WineStartsEachProgramWithItsOwnLoader
           COMMAND ${PROJECT_SOURCE_DIR}/tests/wine_check.sh
                   ${PROJECT_SOURCE_DIR}/tests/support/wine.sh)
endif()

# On Windows the programs load no DLL but the system's own, and the library
# as a DLL exports its interface alone (a consumer converts through it
# under the emulator, when there is one).
if(WIN32 AND CMAKE_OBJDUMP AND CMAKE_TOOLCHAIN_FILE)
  find_program(NUMERANT_CXXFILT NAMES ${NUMERANT_TRIPLET}-c++filt c++filt)
  set(NUMERANT_DLL_EMULATOR "")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(NUMERANT_EMULATOR_FOUND ${CMAKE_CROSSCOMPILING_EMULATOR} NO_CACHE)
    if(NUMERANT_EMULATOR_FOUND)
      set(NUMERANT_DLL_EMULATOR ${NUMERANT_EMULATOR_FOUND})
    endif()
  endif()
  # A relative toolchain file is found from the build folder or the source.
  set(NUMERANT_TOOLCHAIN ${CMAKE_TOOLCHAIN_FILE})
  if(NOT IS_ABSOLUTE "${NUMERANT_TOOLCHAIN}")
    if(EXISTS ${PROJECT_BINARY_DIR}/${NUMERANT_TOOLCHAIN})
      set(NUMERANT_TOOLCHAIN ${PROJECT_BINARY_DIR}/${NUMERANT_TOOLCHAIN})
    else()
      set(NUMERANT_TOOLCHAIN ${PROJECT_SOURCE_DIR}/${NUMERANT_TOOLCHAIN})
    endif()
  endif()
  add_test(NAME library.DllExportsTheInterfaceAlone
           COMMAND ${PROJECT_SOURCE_DIR}/tests/dll_check.sh ${PROJECT_SOURCE_DIR}
                   ${NUMERANT_TOOLCHAIN} ${CMAKE_OBJDUMP} ${NUMERANT_CXXFILT} ${NUMERANT_DLL_EMULATOR})
  set_tests_properties(library.DllExportsTheInterfaceAlone PROPERTIES RUN_SERIAL ON)
endif()
if(WIN32 AND CMAKE_OBJDUMP)
  foreach(build ${NUMERANT_PROGRAM_BUILDS})
    add_test(NAME programs.${build}LoadsOnlySystemLibraries
             COMMAND ${NUMERANT_PROGRAM_CHECK} loads ${CMAKE_OBJDUMP} "KERNEL32.dll msvcrt.dll"
                     $<TARGET_FILE:numerant-${build}>)
  endforeach()
endif()
