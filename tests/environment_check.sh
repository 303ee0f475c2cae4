#!/bin/sh
# A program started with a library loaded before it that changes the
# floating-point environment (tests/support/changed_environment.c) must
# print the reference program's bytes: its run sets the environment it
# computes in. With "differs", the program is the canary built without
# that, which must print other digits so loaded, and the reference's without.
#   tests/environment_check.sh LIBRARY REFERENCE PROGRAM [differs]
set -u
library=$1 reference=$2 program=$3 expect=${4:-same}
status=0
for line in "10 2 14.5 2.25 0.1 3.14159 -0.5" "36 10 ZZZZZZZZZZZZZZZZZZZZ Z.ZZZZ" \
            "10 36 0.3333333333333333333 12345678901234567890" "10 3 0.1 100000.1 -7.25"; do
  # shellcheck disable=SC2086
  want=$("$reference" $line 2>&1; echo "status $?")
  # shellcheck disable=SC2086
  plain=$("$program" $line 2>&1; echo "status $?")
  # shellcheck disable=SC2086
  loaded=$(LD_PRELOAD=$library "$program" $line 2>&1; echo "status $?")
  if [ "$plain" != "$want" ]; then
    echo "$program $line: not the reference's bytes even as it starts:"; echo "$plain"; status=1
  elif [ "$expect" = same ] && [ "$loaded" != "$want" ]; then
    echo "$program $line, in the changed environment:"; echo "$loaded"
    echo "where the reference gives:"; echo "$want"; status=1
  elif [ "$expect" = differs ] && [ "$loaded" != "$want" ]; then
    differed=1
  fi
done
if [ "$expect" = differs ]; then
  [ "${differed:-0}" = 1 ] || { echo "the unguarded program printed the reference's digits"; exit 1; }
  echo "the unguarded program's digits differ in the changed environment, as they must"
fi
exit $status
