# Cross build for 64-bit ARM (software arithmetic) with Debian's
# g++-aarch64-linux-gnu; the tests run under qemu-aarch64 (Debian's qemu-
# user).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(NUMERANT_TRIPLET aarch64-linux-gnu)
set(NUMERANT_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
