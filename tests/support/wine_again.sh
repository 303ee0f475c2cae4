#!/bin/sh
# wine_again.sh PROGRAM [ARGUMENTS...]: runs a Windows program under wine
# (through wine.sh beside it), as the Windows builds' tests do, and starts it
# again, three starts at most, only where wine itself failed around it; its
# standard output, standard error and status are then those of the last
# start. Wine's own failures, seen under load on a busy machine and never
# repeated by the next start of the same command line:
#   status 1 with "ShellExecuteEx failed" on standard output (the program
#     never started: "Application could not be started ...");
#   "Inconsistency detected by ld.so" (wine's loader);
#   "wine client error:" (the program's connection to wine's server lost:
#     "recvmsg: Connection reset by peer");
#   "wine: Unhandled page fault ... starting debugger" (wine's own code).
# A program's own failure (any other status or output) is reported at once,
# from its first start. The end-to-end tests retry on the same four, in
# C++, where they need the program's streams as they come.
set -u
wine=$(dirname "$0")/wine.sh
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

wine_failed() {
  { [ "$1" -eq 1 ] && grep -q "ShellExecuteEx failed" "$out"; } ||
    grep -q "Inconsistency detected by ld.so" "$out" "$err" ||
    grep -q "wine client error:" "$out" "$err" ||
    { grep -q "wine: Unhandled page fault" "$out" "$err" && grep -q "starting debugger" "$out" "$err"; }
}

starts=0
while :; do
  starts=$((starts + 1))
  status=0
  "$wine" "$@" >"$out" 2>"$err" </dev/null || status=$?
  if [ "$starts" -ge 3 ] || ! wine_failed "$status"; then break; fi
  echo "wine_again.sh: wine failed around $1 (start $starts); starting it again" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
