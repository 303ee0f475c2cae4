#!/usr/bin/env bash
# The native half of the WebAssembly build's tests: a build of this source
# tree for this machine, with its own numerant-186 (the reference the WASI
# programs and the npm package must match) and the end-to-end suite pointed
# at the WASI programs, run by node through run_wasi.mjs.
#   tests/wasm/native_build.sh SOURCE_DIR NATIVE_BUILD_DIR WASI_PROGRAM...
set -euo pipefail
source=$1
native=$2
shift 2
programs=$(IFS=';'; echo "$*")
# The compilers of this machine, not the WebAssembly toolchain's.
env -u CC -u CXX -u CFLAGS -u CXXFLAGS -u LDFLAGS \
  cmake -S "$source" -B "$native" -DNUMERANT_UNIT_TEST_BUILDS=none \
    -DNUMERANT_E2E_PROGRAMS="$programs" \
    -DNUMERANT_E2E_EMULATOR="node;--no-warnings;$source/tests/support/run_wasi.mjs" \
    -DNUMERANT_REFERENCE_PROGRAM="$native/numerant-186" >"$native.log" 2>&1 ||
  { cat "$native.log"; exit 1; }
cmake --build "$native" -j"$(nproc)" --target numerant-186 end_to_end_tests >>"$native.log" 2>&1 ||
  { tail -n 50 "$native.log"; exit 1; }
echo "native build ready: $native/numerant-186 and the end-to-end suite"
