# The DOS build (cmake/dos-toolchain.cmake): the three programs as .COM
# files, the engine and the front end the same sources as every other
# build, over the runtime in platform/dos/, each started by
# programs/dos/main.cpp:
#   N8086.COM  numerant-8086
#   N186.COM   numerant-186, the same build (below)
#   N287.COM   numerant-287, its arithmetic the coprocessor's alone
# clang's 16-bit code needs a 386 for all three, and is flat: one segment
# each. numerant-186 optimised for speed (-O2) is 59 KB with both
# arithmetics, too much for its stack to fit beside it, so it is optimised
# for size as numerant-8086 is; numerant-287, with one arithmetic, is.
# The first two take the coprocessor where it is an x87 and the software
# arithmetic otherwise (platform/dos/arithmetic_choice.hpp); every double
# operation of all three is done in software. Each is code, data and stack
# in one 64 KiB segment: the link fails otherwise (platform/dos/com.ld).
# The tests run them under DOSBox against this machine's numerant-186.

set(NUMERANT_DOS_RUNTIME platform/dos/start.cpp platform/dos/memory.cpp)
set(NUMERANT_DOS_SOURCES
  convert/checks.cpp programs/dos/number_writer.cpp cli/front_end.cpp programs/dos/main.cpp
  platform/file_stream.cpp platform/dos/system.cpp arithmetic/soft/compiler_runtime.cpp
  ${NUMERANT_DOS_RUNTIME})
# memory.cpp defines memcpy and its kind: loops the compiler must not turn
# back into calls of themselves.
set_source_files_properties(platform/dos/memory.cpp PROPERTIES COMPILE_OPTIONS -ffreestanding)

set(NUMERANT_DOS_FLAGS
  ${NUMERANT_COMPILE_FLAGS}
  -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-threadsafe-statics -fno-pic
  -ffunction-sections -fdata-sections)
set(NUMERANT_DOS_DEFINES
  NDEBUG NUMERANT_SOFT_FPU=1 NUMERANT_SOFTWARE_DOUBLES=1 NUMERANT_COMPACT_POWERS=1)

# Linked by lld alone: no start files, no library but what is listed.
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_LINKER> -T ${PROJECT_SOURCE_DIR}/platform/dos/com.ld --gc-sections <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")

# A .COM program FILE (8.3, upper case) from SOURCES, optimised by
# OPTIMISATION, with the arithmetic choice X87.
function(numerant_dos_program file)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OPTIMISATION;X87" "SOURCES")
  string(REPLACE "." "_" target ${file})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${NUMERANT_PUBLIC_HEADER_FOLDERS})
  target_compile_options(${target} PRIVATE ${NUMERANT_DOS_FLAGS} ${ARG_OPTIMISATION})
  target_compile_definitions(${target} PRIVATE ${NUMERANT_DOS_DEFINES}
    NUMERANT_DOS_NAME="${file}" NUMERANT_DOS_X87=NUMERANT_DOS_X87_${ARG_X87})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${PROJECT_SOURCE_DIR}/platform/dos/com.ld)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${target}.elf)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} -O binary $<TARGET_FILE:${target}> ${PROJECT_BINARY_DIR}/${file}
    COMMENT "The DOS program ${file}")
  set_property(GLOBAL APPEND PROPERTY NUMERANT_DOS_FILES ${PROJECT_BINARY_DIR}/${file})
endfunction()

numerant_dos_program(N8086.COM OPTIMISATION -Os X87 WHEN_FITTED SOURCES ${NUMERANT_DOS_SOURCES})
numerant_dos_program(N186.COM OPTIMISATION -Os X87 WHEN_FITTED
                     SOURCES ${NUMERANT_DOS_SOURCES})
numerant_dos_program(N287.COM OPTIMISATION ${NUMERANT_LIBRARY_OPTIMISATION} X87 REQUIRED
                     SOURCES ${NUMERANT_DOS_SOURCES})

if(NUMERANT_TESTS)
  # The tests' own: the case runner, and a planted fault, a numerant-8086
  # that trusts any coprocessor (DOSBox's computes in doubles), which the
  # exactness test must catch.
  numerant_dos_program(RUNNER.COM OPTIMISATION -Os X87 WHEN_FITTED
                       SOURCES tests/dos/runner.cpp ${NUMERANT_DOS_RUNTIME})
  numerant_dos_program(CANARY.COM OPTIMISATION -Os X87 ANY_CANARY SOURCES ${NUMERANT_DOS_SOURCES})

  # The references: this machine's own numerant-186, and numerant-doubles,
  # the program on a coprocessor of doubles, built beside.
  include(ExternalProject)
  ExternalProject_Add(native_reference
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${PROJECT_BINARY_DIR}/native
    CMAKE_ARGS -DNUMERANT_TESTS=OFF -DNUMERANT_PACKAGE=OFF -DNUMERANT_INSTALL=OFF
               -DNUMERANT_DOUBLE_COPROCESSOR=ON -DCMAKE_BUILD_TYPE=Release
               -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target numerant-186 numerant-doubles
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)

  find_program(NUMERANT_DOSBOX dosbox)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  enable_testing()
  if(NOT NUMERANT_DOSBOX)
    # The programs build without it; the test preset fails where no test
    # is listed, so that a machine without DOSBox cannot pass for tested.
    message(STATUS "numerant: no dosbox here: the DOS programs are built, not tested")
  else()
    set(NUMERANT_DOS_TEST ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/dos/dos_test.py
        --dosbox ${NUMERANT_DOSBOX} --native ${PROJECT_BINARY_DIR}/native/numerant-186
        --build ${PROJECT_BINARY_DIR} --cases ${PROJECT_SOURCE_DIR}/tests/cases/conversions.tsv)
    add_test(NAME dos.ProgramsGiveTheNativeBytes COMMAND ${NUMERANT_DOS_TEST} same)
    add_test(NAME dos.CoprocessorOfDosboxIsRefused COMMAND ${NUMERANT_DOS_TEST} probe)
    add_test(NAME dos.N287HasTheDigitsOfDoubles COMMAND ${NUMERANT_DOS_TEST} doubles)
    add_test(NAME dos.ProgramsFitOneSegment COMMAND ${NUMERANT_DOS_TEST} sizes)
    add_test(NAME dos.BytesTheHostLostAreReported COMMAND ${NUMERANT_DOS_TEST} lost)
    add_test(NAME dos.StatusCountsTheLinesOnAFullDisk COMMAND ${NUMERANT_DOS_TEST} full)
    add_test(NAME dos.LongCommandLinesFromCmdline COMMAND ${NUMERANT_DOS_TEST} long)
    set_tests_properties(dos.BytesTheHostLostAreReported PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endif()

# numerant-<version>-dos.zip: the three programs, a DOS README and the
# licence, both with DOS's line ends, in one folder NUMERANT (a name DOS
# takes), so that unpacking it leaves one folder.
function(numerant_dos_text source destination)
  file(READ ${source} text)
  string(REPLACE "\n" "\r\n" text "${text}")
  string(REPLACE "@VERSION@" "${PROJECT_VERSION}" text "${text}")
  file(WRITE ${destination} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()
numerant_dos_text(${PROJECT_SOURCE_DIR}/packaging/dos/README.TXT ${PROJECT_BINARY_DIR}/README.TXT)
numerant_dos_text(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/LICENSE.TXT)
install(FILES ${PROJECT_BINARY_DIR}/N8086.COM ${PROJECT_BINARY_DIR}/N186.COM
              ${PROJECT_BINARY_DIR}/N287.COM ${PROJECT_BINARY_DIR}/README.TXT
              ${PROJECT_BINARY_DIR}/LICENSE.TXT DESTINATION NUMERANT)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME numerant-${PROJECT_VERSION}-dos)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
