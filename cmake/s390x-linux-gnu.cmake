# Cross build for IBM Z, big-endian (binary128 long double: software
# arithmetic) with Debian's g++-s390x-linux-gnu; the tests run under
# qemu-s390x (Debian's qemu-user).
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(NUMERANT_TRIPLET s390x-linux-gnu)
set(NUMERANT_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
