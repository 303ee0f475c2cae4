# Cross build for 64-bit Windows with Debian's g++-mingw-w64-x86-64; the
# tests run under wine.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(NUMERANT_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/cross-windows.cmake)
