# Cross build for 32-bit x86 (the x87 and its excess-precision doubles) with
# Debian's g++-i686-linux-gnu; the tests run under qemu-i386 (Debian's qemu-
# user).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(NUMERANT_TRIPLET i686-linux-gnu)
set(NUMERANT_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
