#!/usr/bin/env bash
# The conversion library as a Windows DLL: a shared build with the Windows
# toolchain exports the public functions and nothing else, and a consumer
# built against the installed DLL (importing them) converts under the
# emulator, when there is one.
# Usage: tests/dll_check.sh SOURCE_DIR TOOLCHAIN_FILE OBJDUMP CXXFILT [EMULATOR]
set -euo pipefail
source=$(cd "$1" && pwd)
toolchain=$2
objdump=$3
cxxfilt=$4
emulator=${5:-}
work=${KEEP:-$(mktemp -d)}
trap 'rm -rf "$work"' EXIT
fail() { echo "DLL check: $*" >&2; exit 1; }

cmake -S "$source" -B "$work/dll" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_SHARED_LIBS=ON \
  -DNUMERANT_PROGRAMS=OFF -DNUMERANT_INSTALL=ON >/dev/null
cmake --build "$work/dll" >/dev/null
cmake --install "$work/dll" --prefix "$work/prefix" >/dev/null
dll=$work/prefix/bin/libnumerant-convert.dll
[ -f "$dll" ] || fail "no bin/libnumerant-convert.dll installed"
[ -f "$work/prefix/lib/libnumerant-convert.dll.a" ] || fail "no import library installed"

# The export table: "[ordinal] name" lines after its heading.
exported=$("$objdump" -p "$dll" |
           sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] //p' |
           "$cxxfilt" --no-strip-underscore | sed 's/(.*//' | LC_ALL=C sort | tr '\n' ' ')
[ "$exported" = "numerant::convert_number numerant::convert_number numerant_arithmetic numerant_convert numerant_decode_part numerant_message_count numerant_message_text numerant_messages_line numerant_read_base numerant_read_number numerant_refusal_sentence numerant_report_number numerant_run numerant_run_capacity numerant_version " ] ||
  fail "the DLL exports: $exported"

# Everything else linked in (the C++ runtime, its threads), so that our DLL
# is the only one to find; the DLL is named by its import library, which
# -static does not replace.
runtime=-static
cmake -S "$source/tests/consumer" -B "$work/consumer" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -Dnumerant_DIR="$work/prefix/lib/cmake/numerant" -DCMAKE_EXE_LINKER_FLAGS="$runtime" \
  -DCMAKE_SHARED_LINKER_FLAGS="$runtime" >/dev/null
cmake --build "$work/consumer" >/dev/null
for program in consumer c_consumer; do
  headers=$("$objdump" -p "$work/consumer/$program.exe")
  grep -q "DLL Name:[[:space:]]*libnumerant-convert.dll" <<<"$headers" ||
    fail "$program.exe does not load the DLL"
done
if [ -n "$emulator" ]; then
  for program in consumer consumer_via_plugin c_consumer; do
    got=$(WINEPATH="$work/prefix/bin" PATH="$work/prefix/bin:$PATH" \
          "$emulator" "$work/consumer/$program.exe" 14.5 | tr -d '\r')
    [ "$got" = "1110.1" ] || fail "$program.exe 14.5 printed: $got"
  done
  # A thread as Windows starts it: the x87 at 53 bits (control word 027F),
  # and the same digits as the main thread's.
  got=$(WINEPATH="$work/prefix/bin" PATH="$work/prefix/bin:$PATH" \
        "$emulator" "$work/consumer/thread_consumer.exe" | tr -d '\r')
  [ "$got" = $'new thread\'s x87 control word 027f\nsame' ] ||
    fail "thread_consumer.exe printed: $got"
fi
echo "DLL check: passed"
