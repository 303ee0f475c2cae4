# Cross build for 64-bit POWER, little-endian (double-double long double:
# software arithmetic) with Debian's g++-powerpc64le-linux-gnu; the tests run
# under qemu-ppc64le (Debian's qemu-user).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(NUMERANT_TRIPLET powerpc64le-linux-gnu)
set(NUMERANT_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
