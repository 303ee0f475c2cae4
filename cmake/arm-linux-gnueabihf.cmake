# Cross build for 32-bit ARM (long double is a double: software arithmetic)
# with Debian's g++-arm-linux-gnueabihf; the tests run under qemu-arm
# (Debian's qemu-user).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(NUMERANT_TRIPLET arm-linux-gnueabihf)
set(NUMERANT_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
