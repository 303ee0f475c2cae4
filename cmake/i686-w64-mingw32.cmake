# Cross build for 32-bit Windows with Debian's g++-mingw-w64-i686; the tests
# run under wine's 32-bit support (Debian's wine32).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(NUMERANT_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/cross-windows.cmake)
