# Cross build for 64-bit RISC-V (binary128 long double: software arithmetic)
# with Debian's g++-riscv64-linux-gnu; the tests run under qemu-riscv64
# (Debian's qemu-user).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(NUMERANT_TRIPLET riscv64-linux-gnu)
set(NUMERANT_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
