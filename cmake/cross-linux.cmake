# What every cross build for Linux shares: Debian's cross compiler for
# NUMERANT_TRIPLET, its libraries from the cross toolchain's own tree, and
# the tests run under qemu-user (NUMERANT_QEMU). Included by the per-CPU
# toolchain files beside it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${NUMERANT_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${NUMERANT_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${NUMERANT_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NUMERANT_QEMU} -L /usr/${NUMERANT_TRIPLET})
