# DOS on x86 PCs: the programs as .COM files, built by clang in its 16-bit
# mode (cmake/dos/clang-dos) and linked by lld with a script of our own
# (platform/dos/com.ld). No C library of any platform is linked; the
# standard headers come from the i686 cross compiler's tree, as types and
# templates only.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER ${CMAKE_CURRENT_LIST_DIR}/dos/clang-dos)
set(CMAKE_CXX_COMPILER_TARGET i686-linux-gnu)
set(CMAKE_CXX_FLAGS_INIT "-m16 -march=i386")
set(CMAKE_AR llvm-ar-14 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-14 CACHE FILEPATH "")
set(CMAKE_LINKER ld.lld-14 CACHE FILEPATH "")
set(CMAKE_OBJCOPY llvm-objcopy-14 CACHE FILEPATH "")
# No program links without the programs' own start-up: try_compile builds
# libraries only.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(NUMERANT_DOS ON)
