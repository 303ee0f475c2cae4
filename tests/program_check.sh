#!/usr/bin/env bash
# The checks CTest runs on the built programs, one subcommand each; every
# tool they use must itself succeed, so a missing program or a failing tool
# fails the check instead of passing it.
#   valgrind VALGRIND STATUS PROGRAM ARGS...
#       memcheck finds no error and no leak, and the program exits with
#       STATUS itself (not valgrind's 99, not a signal)
#   static OBJDUMP PROGRAM        the program loads no shared library
#   loads OBJDUMP "LIBS" PROGRAM  it loads exactly LIBS (sorted, space-separated)
#   manual GROFF PAGE             the page renders without a warning
#   instrumented NM ARCHIVE MEMBER...
#       each object of the archive calls the address and the undefined-
#       behaviour sanitizers' checks
set -uo pipefail
export LC_ALL=C
fail() { echo "program check: $*" >&2; exit 1; }
check=$1
shift
case $check in
  valgrind)
    valgrind=$1 expected=$2 program=$3
    shift 3
    [ -x "$program" ] || fail "no program $program"
    "$valgrind" --error-exitcode=99 --leak-check=full \
      --errors-for-leak-kinds=definite,indirect,possible "$program" "$@" >/dev/null
    status=$?
    [ "$status" -eq "$expected" ] || fail "status $status, not $expected (99: memcheck found errors)"
    ;;
  static)
    headers=$("$1" -p "$2") || fail "$1 cannot read $2"
    ! grep -q NEEDED <<<"$headers" || fail "$2 loads $(awk '/NEEDED/ {print $2}' <<<"$headers")"
    ;;
  loads)
    headers=$("$1" -p "$3") || fail "$1 cannot read $3"
    needed=$(awk '/NEEDED|DLL Name/ {print $NF}' <<<"$headers" | sort | tr '\n' ' ')
    echo "loads: $needed"
    [ "$needed" = "$2 " ] || fail "$3 loads $needed, not $2"
    ;;
  manual)
    warnings=$("$1" -man -ww -z "$2" 2>&1) || fail "$1 fails on $2: $warnings"
    [ -z "$warnings" ] || fail "$warnings"
    ;;
  instrumented)
    nm=$1 archive=$2
    shift 2
    for member in "$@"; do
      symbols=$(cd "$(mktemp -d)" && ar x "$archive" "$member" && "$nm" "$member") ||
        fail "no object $member in $archive"
      grep -q __asan_report <<<"$symbols" || fail "$member has no AddressSanitizer checks"
      grep -q __ubsan_handle <<<"$symbols" || fail "$member has no UndefinedBehaviorSanitizer checks"
    done
    ;;
  *) fail "no check $check" ;;
esac
