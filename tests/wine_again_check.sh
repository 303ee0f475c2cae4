#!/bin/sh
# wine_again_check.sh WINE_AGAIN: wine_again.sh over a stand-in `wine` (first
# on PATH, which wine.sh runs any program with that is no 64-bit PE image)
# that fails as wine does on some starts: a wine fault is started again and
# the next start's outcome given; a program's own failure, however it looks,
# is given from its first start; a fault every time stops after three
# starts with the last one's outcome.
set -eu
wine_again=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
# The stand-in: start N (counted in $scratch/starts) behaves as the line N
# of $scratch/plan says (the last line from then on): "fault-start",
# "fault-loader", "fault-page", "fault-server", "ok", or "fail".
cat >"$scratch/bin/wine" <<'EOF'
#!/bin/sh
starts=$(( $(cat "$SCRATCH/starts" 2>/dev/null || echo 0) + 1 ))
echo "$starts" >"$SCRATCH/starts"
what=$(sed -n "${starts}p" "$SCRATCH/plan")
[ -n "$what" ] || what=$(tail -n 1 "$SCRATCH/plan")
case $what in
  fault-start) echo "Application could not be started, or no application associated with the specified file."
               echo "ShellExecuteEx failed: Internal error."; exit 1 ;;
  fault-loader) echo "Inconsistency detected by ld.so: dl-open.c: 930" >&2; exit 127 ;;
  fault-server) echo "wine client error:0: recvmsg: Connection reset by peer" >&2; exit 1 ;;
  fault-page) echo "wine: Unhandled page fault on read access to 0000000000000008 at address 000000031CAA2391 (thread 0124), starting debugger..." >&2; exit 5 ;;
  ok) echo "out of $*"; echo "err of $*" >&2; exit 0 ;;
  fail) echo "ShellExecuteEx failed, says the program"; echo "its own failure" >&2; exit 3 ;;
esac
EOF
chmod +x "$scratch/bin/wine"
export SCRATCH="$scratch" PATH="$scratch/bin:$PATH"

failed=0
# has FILE PATTERN: FILE has a line matching PATTERN, or is empty for "EMPTY".
has() {
  if [ "$2" = EMPTY ]; then [ ! -s "$1" ]; else grep -q "$2" "$1"; fi
}
# check PLAN STARTS STATUS STDOUT-PATTERN STDERR-PATTERN
check() {
  printf '%s\n' $1 >"$scratch/plan"
  rm -f "$scratch/starts"
  status=0
  "$wine_again" prog.exe a b >"$scratch/out" 2>"$scratch/err" || status=$?
  starts=$(cat "$scratch/starts")
  if [ "$starts" != "$2" ] || [ "$status" != "$3" ] ||
     ! has "$scratch/out" "$4" || ! has "$scratch/err" "$5"; then
    echo "FAILED: plan '$1': $starts starts (not $2), status $status (not $3);"
    echo "  stdout: $(cat "$scratch/out")"
    echo "  stderr: $(cat "$scratch/err")"
    failed=1
  else
    echo "ok: plan '$1': $starts starts, status $status"
  fi
}
check "ok" 1 0 "^out of prog.exe a b$" "^err of prog.exe a b$"
check "fault-start ok" 2 0 "^out of prog.exe a b$" "start 1); starting it again"
check "fault-loader fault-page ok" 3 0 "^out of prog.exe a b$" "^err of prog.exe a b$"
check "fault-server ok" 2 0 "^out of prog.exe a b$" "^err of prog.exe a b$"
check "fail ok" 1 3 "says the program" "its own failure"
check "fault-page" 3 5 EMPTY "Unhandled page fault"
check "fault-start" 3 1 "ShellExecuteEx failed: Internal error." "start 2); starting it again"
exit "$failed"
