#!/usr/bin/env bash
# Builds and runs a consumer of the conversion library the ways other
# projects take it. Usage: tests/library_check.sh MODE BUILD_DIR SOURCE_DIR
#   installed:  `cmake --install` into a temporary prefix, then the consumer
#               with find_package(numerant) and with pkg-config
#   subproject: numerant's tree inside another project, by add_subdirectory
#   shared:     BUILD_SHARED_LIBS=ON gives libnumerant-convert.so.MAJOR,
#               exporting the interface alone
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "library check ($mode): $*" >&2; exit 1; }

# The consumer converts, and a refusal reaches its own output only.
check_consumer() {  # check_consumer PROGRAM
  [ "$("$1" 14.5)" = "1110.1" ] || fail "$1 does not convert 14.5"
  local out
  out=$("$1" 1.2.3 2>"$work/stderr") && fail "$1 accepts 1.2.3"
  [ "$out" = "refused: 
There are too many radix points in this input value." ] || fail "$1 printed: $out"
  [ ! -s "$work/stderr" ] || fail "the library wrote on standard error: $(cat "$work/stderr")"
}

case $mode in
  installed)
    prefix=$work/prefix
    cmake --install "$build" --prefix "$prefix" >/dev/null
    # Only the public headers are installed.
    headers=$(cd "$prefix/include" && find . -type f | sort | tr '\n' ' ')
    [ "$headers" = "./numerant/convert.h ./numerant/convert.hpp ./numerant/fixed_text.hpp ./numerant/messages.hpp ./numerant/run.h ./numerant/verdict.hpp ./numerant/version.hpp " ] ||
      fail "installed headers: $headers"
    cmake -S "$source/tests/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$work/consumer" >/dev/null
    check_consumer "$work/consumer/consumer"
    check_consumer "$work/consumer/consumer_via_plugin"
    check_consumer "$work/consumer/c_consumer"
    pc=$(dirname "$(find "$prefix" -name numerant.pc)")
    export PKG_CONFIG_PATH=$pc
    [ "$(pkg-config --modversion numerant)" = "$(sed -n 's/^project(numerant VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] ||
      fail "pkg-config gives version $(pkg-config --modversion numerant)"
    # shellcheck disable=SC2046
    c++ -std=c++20 "$source/tests/consumer/main.cpp" $(pkg-config --cflags --libs numerant) \
      -o "$work/consumer-pc"
    check_consumer "$work/consumer-pc"
    # shellcheck disable=SC2046
    cc -std=c99 -Wall -Wextra -pedantic -Werror "$source/tests/consumer/c_consumer.c" \
      $(pkg-config --cflags --libs numerant) -o "$work/c-consumer-pc"
    check_consumer "$work/c-consumer-pc"
    ;;
  subproject)
    cmake -S "$source/tests/subproject" -B "$work/sub" -DNUMERANT_SOURCE_DIR="$source" >"$work/log"
    grep -q "NUMERANT_TESTS:BOOL=OFF" "$work/sub/CMakeCache.txt" || fail "the tests are on in a subproject"
    grep -q "NUMERANT_WERROR:BOOL=OFF" "$work/sub/CMakeCache.txt" || fail "-Werror is on in a subproject"
    cmake --build "$work/sub" --target consumer >/dev/null
    check_consumer "$work/sub/consumer"
    ;;
  shared)
    cmake -S "$source" -B "$work/shared" -DBUILD_SHARED_LIBS=ON -DNUMERANT_TESTS=OFF >/dev/null
    cmake --build "$work/shared" >/dev/null
    cmake --install "$work/shared" --prefix "$work/prefix" >/dev/null
    library=$(find "$work/prefix" -name 'libnumerant-convert.so.*.*' | head -n 1)
    [ -n "$library" ] || fail "no libnumerant-convert.so.MAJOR.MINOR.PATCH installed"
    soname=$(objdump -p "$library" | awk '/SONAME/ {print $2}')
    [ "$soname" = "libnumerant-convert.so.1" ] || fail "SONAME $soname"
    # The two C++ overloads and the C interface, nothing else.
    exported=$(nm -D --defined-only "$library" | awk '{print $3}' | c++filt | sed 's/(.*//' |
               sort | tr '\n' ' ')
    [ "$exported" = "numerant::convert_number numerant::convert_number numerant_convert numerant_message_count numerant_message_text numerant_read_number numerant_run numerant_run_capacity numerant_version " ] ||
      fail "the library exports: $exported"
    # The three programs are as in a static build: numerant-8086 static,
    # the others loading the C library only.
    file "$work/shared/numerant-8086" | grep -q "statically linked" || fail "numerant-8086 is not static"
    for program in numerant-186 numerant-287; do
      [ -e "$work/shared/$program" ] || continue
      needed=$(objdump -p "$work/shared/$program" | awk '/NEEDED/ {print $2}' | tr '\n' ' ')
      [ "$needed" = "libc.so.6 " ] || fail "$program needs $needed"
    done
    cmake -S "$source/tests/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
    cmake --build "$work/consumer" >/dev/null
    check_consumer "$work/consumer/consumer"
    objdump -p "$work/consumer/consumer" | grep -q "NEEDED *libnumerant-convert.so.1" ||
      fail "the consumer does not load the shared library"
    check_consumer "$work/consumer/consumer_via_plugin"
    check_consumer "$work/consumer/c_consumer"
    ;;
  *) fail "no such mode" ;;
esac
echo "library check ($mode): passed"
