# What both Windows cross builds share: Debian's mingw-w64 compilers for
# NUMERANT_TRIPLET, with the POSIX thread model (which GoogleTest needs; the
# programs link its runtime statically like the rest), their libraries from
# the cross toolchain's own tree, and the tests run under wine. Included by
# the toolchain files beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${NUMERANT_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NUMERANT_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${NUMERANT_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${NUMERANT_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# wine runs the tests, through wine_again.sh (which starts a program again
# where wine itself failed to start it or faulted in its own code), unless
# another emulator is given (-D...=/bin/false, say, to show that the build itself
# runs none).
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/support/wine_again.sh)
endif()
