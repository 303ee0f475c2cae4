#!/usr/bin/env bash
# Builds and runs a consumer of the conversion library the ways other
# projects take it. Usage: tests/library_check.sh MODE BUILD_DIR SOURCE_DIR
#   installed:  `cmake --install` into a temporary prefix, then the consumer
#               with find_package(numerant) and with pkg-config
#   subproject: numerant's tree inside another project, by add_subdirectory:
#               the library alone is built, nothing of ours is installed or
#               packaged by the parent's install and cpack
#   fetched:    the same, by FetchContent from the source archive
#   build-tree: find_package(numerant) against BUILD_DIR itself
#   shared:     BUILD_SHARED_LIBS=ON gives libnumerant-convert.so.MAJOR,
#               exporting the interface alone
set -euo pipefail
mode=$1
build=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "library check ($mode): $*" >&2; exit 1; }
# The compilers and flags of the build under test (CMake reads CC, CXX,
# CXXFLAGS and LDFLAGS from the environment too), and the C libraries its
# programs may load (NUMERANT_C_LIBRARIES, sorted).
: "${CXX:=c++}" "${CC:=cc}" "${CXXFLAGS:=}" "${LDFLAGS:=}"
export CXX CC CXXFLAGS LDFLAGS
# As many compiles at once as there are cores: the tests that build the
# whole library run alone (RUN_SERIAL).
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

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
    [ "$headers" = "./numerant/api.h ./numerant/convert.h ./numerant/convert.hpp ./numerant/fixed_text.hpp ./numerant/messages.hpp ./numerant/number_syntax.hpp ./numerant/run.h ./numerant/verdict.hpp ./numerant/version.hpp " ] ||
      fail "installed headers: $headers"
    cmake -S "$source/tests/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$work/consumer" >/dev/null
    check_consumer "$work/consumer/consumer"
    check_consumer "$work/consumer/consumer_via_plugin"
    check_consumer "$work/consumer/c_consumer"
    pc=$(dirname "$(find "$prefix" -name numerant.pc)")
    export PKG_CONFIG_PATH=$pc
    [ "$(pkg-config --modversion numerant)" = "$(grep '^[0-9]' "$source/cmake/version.txt")" ] ||
      fail "pkg-config gives version $(pkg-config --modversion numerant)"
    # shellcheck disable=SC2046
    # shellcheck disable=SC2086
    "$CXX" -std=c++20 $CXXFLAGS $LDFLAGS "$source/tests/consumer/main.cpp" \
      $(pkg-config --cflags --libs numerant) \
      -o "$work/consumer-pc"
    check_consumer "$work/consumer-pc"
    # shellcheck disable=SC2046
    "$CC" -std=c99 -Wall -Wextra -pedantic -Werror "$source/tests/consumer/c_consumer.c" \
      $(pkg-config --cflags --libs numerant) -o "$work/c-consumer-pc"
    check_consumer "$work/c-consumer-pc"
    # The README's C example, built with the command it gives, prints
    # what it says.
    sed -n '/^```c$/,/^```$/p' "$source/README.md" | sed '1d;$d' >"$work/readme_example.c"
    [ -s "$work/readme_example.c" ] || fail "the README has no C example"
    # shellcheck disable=SC2046
    "$CC" -std=c99 -Wall -Wextra -pedantic -Werror "$work/readme_example.c" \
      $(pkg-config --cflags --libs numerant) -o "$work/readme-example"
    [ "$("$work/readme-example")" = "1110.1" ] || fail "the README's C example printed: $("$work/readme-example")"
    ;;
  subproject | fetched)
    if [ "$mode" = fetched ]; then
      (cd "$build" && cpack --config CPackSourceConfig.cmake -B "$work/archive" >/dev/null)
      where=(-DNUMERANT_ARCHIVE="$(echo "$work"/archive/numerant-*.tar.gz)")
    else
      where=(-DNUMERANT_SOURCE_DIR="$source")
    fi
    cmake -S "$source/tests/subproject" -B "$work/sub" "${where[@]}" >"$work/log"
    for option in TESTS WERROR PROGRAMS INSTALL PACKAGE; do
      grep -q "NUMERANT_$option:BOOL=OFF" "$work/sub/CMakeCache.txt" ||
        fail "NUMERANT_$option is on in a subproject"
    done
    cmake --build "$work/sub" >/dev/null
    check_consumer "$work/sub/consumer"
    check_consumer "$work/sub/c_consumer"
    # Of ours, the library alone was built.
    built=$(find "$work/sub" -type f \( -name 'numerant-*' -o -name 'libnumerant*' \) \
              ! -path '*/_deps/numerant-src/*' ! -path '*/_deps/numerant-subbuild/*' -printf '%f\n' | sort | tr '\n' ' ')
    [ "$built" = "libnumerant-convert.a " ] || fail "the subproject built: $built"
    # The parent's install and package hold the parent's programs alone.
    cmake --install "$work/sub" --prefix "$work/parent" >/dev/null
    installed=$(cd "$work/parent" && find . ! -type d | sort | tr '\n' ' ')
    [ "$installed" = "./bin/c_consumer ./bin/consumer " ] || fail "the parent's install holds $installed"
    (cd "$work/sub" && cpack >/dev/null)
    packages=$(find "$work/sub" -maxdepth 1 -type f \( -name '*.tar.gz' -o -name '*.deb' -o -name '*.zip' \) \
                 -printf '%f\n' | sort | tr '\n' ' ')
    [ "$packages" = "numerant_parent-3.1-Linux.tar.gz " ] || fail "the parent's cpack made $packages"
    packed=$(tar -tzf "$work/sub/numerant_parent-3.1-Linux.tar.gz" | grep -v '/$' | sort | tr '\n' ' ')
    [ "$packed" = "numerant_parent-3.1-Linux/bin/c_consumer numerant_parent-3.1-Linux/bin/consumer " ] ||
      fail "the parent's package holds $packed"
    ;;
  build-tree)
    cmake -S "$source/tests/consumer" -B "$work/consumer" -Dnumerant_DIR="$build" >/dev/null
    cmake --build "$work/consumer" >/dev/null
    check_consumer "$work/consumer/consumer"
    check_consumer "$work/consumer/c_consumer"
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
               LC_ALL=C sort | tr '\n' ' ')
    [ "$exported" = "numerant::convert_number numerant::convert_number numerant_arithmetic numerant_convert numerant_decode_part numerant_message_count numerant_message_text numerant_messages_line numerant_read_base numerant_read_number numerant_refusal_sentence numerant_report_number numerant_run numerant_run_capacity numerant_version " ] ||
      fail "the library exports: $exported"
    # The three programs are as in a static build: numerant-8086 and
    # numerant-186 static, numerant-287 loading the C library only.
    for program in numerant-8086 numerant-186; do
      headers=$(objdump -p "$work/shared/$program") || fail "objdump cannot read $program"
      ! grep -q NEEDED <<<"$headers" || fail "$program is not static"
    done
    if [ -e "$work/shared/numerant-287" ]; then
      needed=$(objdump -p "$work/shared/numerant-287" | awk '/NEEDED/ {print $2}' | sort | tr '\n' ' ')
      [ "$needed" = "${NUMERANT_C_LIBRARIES:-libc.so.6} " ] || fail "numerant-287 needs $needed"
    fi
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
