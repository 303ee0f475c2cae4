#!/bin/sh
# archive_check.sh NM OBJDUMP ARCHIVE MEMBER... [-- CXX]: every function
# that the conversion library's objects (the archive's MEMBERs, such as
# checks.cpp.o) define is one its users call (the C interface, numerant_*,
# or the C++ facade, numerant::convert_number) or one the archive's own code
# calls: nothing in the library is there for the tests alone. Calls are
# read from the objects' relocations, so ARCHIVE is a build that inlines
# nothing (the checked build, at -O0). With `-- CXX`, its canary: the same
# check over a copy of the archive with one more member, defining a function
# nothing calls, must fail and name it alone.
set -eu
nm_tool=$1
objdump_tool=$2
archive=$3
shift 3
members=""
cxx=""
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then cxx=$2; break; fi
  members="$members $1"
  shift
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# unused ARCHIVE MEMBER...: the functions with external linkage (T: not the
# inline and template ones, W, which a caller instantiates) that the members
# define, and that no user and nothing in the archive calls.
unused() {
  archive_file=$1
  shift
  : >"$scratch/defined"
  for member in "$@"; do
    "$nm_tool" -A -C --defined-only "$archive_file" 2>/dev/null |
      sed -n "s/^[^:]*:$member: *[0-9a-fA-F]* T //p" >>"$scratch/defined"
  done
  "$objdump_tool" -r -C "$archive_file" |
    sed -n 's/^[0-9a-fA-F]\{8,\} [A-Za-z0-9_]* *//p' | sed 's/[-+]0x[0-9a-fA-F]*$//' |
    sort -u >"$scratch/called"
  sort -u "$scratch/defined" | grep -v -e '^numerant_' -e '^numerant::convert_number(' |
    grep -v -x -F -f "$scratch/called" || true
}

# shellcheck disable=SC2086
left=$(unused "$archive" $members)
# A listing this check cannot read (another nm's format) would leave nothing
# to check, and pass: it must have found the library's own functions.
if ! grep -q '^numerant_convert$' "$scratch/defined"; then
  echo "no function read from the members$members of $archive (numerant_convert among them)"
  exit 1
fi
if [ -n "$left" ]; then
  echo "the library defines functions that neither its users nor its own code call:"
  echo "$left"
  exit 1
fi
echo "every function the library's objects define is called:$members"

if [ -n "$cxx" ]; then
  printf 'namespace numerant {\nnamespace convert {\nint only_for_a_test(int x) { return x + 1; }\n}\n}\n' \
    >"$scratch/planted.cpp"
  "$cxx" -O0 -c "$scratch/planted.cpp" -o "$scratch/planted.cpp.o"
  cp "$archive" "$scratch/planted.a"
  (cd "$scratch" && ar r planted.a planted.cpp.o 2>/dev/null)
  # shellcheck disable=SC2086
  planted=$(unused "$scratch/planted.a" $members planted.cpp.o)
  if [ "$planted" != "numerant::convert::only_for_a_test(int)" ]; then
    echo "canary: the check does not find exactly the planted function nothing calls; it found:"
    echo "$planted"
    exit 1
  fi
  echo "canary: the planted function nothing calls is found"
fi
