#!/bin/sh
# wine_check.sh WINE_SH: wine.sh hands a 64-bit PE image (machine 0x8664) to
# the 64-bit loader, with WINELOADER naming it, and every other file (a
# 32-bit image, an image with its header anywhere but where offset 0x3C
# says, a file too short for either, a missing one) to the first `wine` on
# PATH; arguments, standard input, output, error and status pass through
# unchanged; either loader runs with its address space laid out without
# randomization where setarch -R works here. Both loaders are stand-ins that
# say who they are and how their address space is laid out.
set -eu
wine_sh=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
for who in wine wine64; do
  cat >"$scratch/bin/$who" <<EOF
#!/bin/sh
# ADDR_NO_RANDOMIZE (0x0040000) in this process's personality.
personality=\$(cat /proc/\$\$/personality)
if [ \$((0x\$personality & 0x0040000)) -ne 0 ]; then layout=fixed; else layout=random; fi
echo "$who[\${WINELOADER-}](\$layout):\$*"
cat
echo "err of $who" >&2
exit 7
EOF
  chmod +x "$scratch/bin/$who"
done
mv "$scratch/bin/wine64" "$scratch/wine64"
export PATH="$scratch/bin:$PATH" NUMERANT_WINE64="$scratch/wine64"
unset WINELOADER

# image NAME OFFSET MACHINE: a file whose word at 0x3C is OFFSET, with "PE\0\0"
# and MACHINE (two bytes, octal escapes) at OFFSET.
image() {
  {
    printf 'MZ'
    head -c 58 /dev/zero
    printf "\\$(printf %o $(($2 % 256)))\\$(printf %o $(($2 / 256)))\\000\\000"
    head -c $(($2 - 64)) /dev/zero
    printf "PE\\000\\000$3"
    head -c 64 /dev/zero
  } >"$scratch/$1"
}
image x64.exe 128 '\144\206'
image x64-far.exe 300 '\144\206'
image x86.exe 128 '\114\001'
image elsewhere.exe 128 '\144\206'
printf '\310' | dd of="$scratch/elsewhere.exe" bs=1 seek=60 conv=notrunc 2>/dev/null
printf 'MZ' >"$scratch/short.exe"

# The layout the loaders should see: fixed wherever the system lets setarch
# fix it.
if setarch -R true 2>/dev/null; then layout=fixed; else layout=random; fi
echo "setarch -R is $([ $layout = fixed ] && echo allowed || echo refused) here"

failed=0
# check FILE LOADER: wine.sh FILE a 'b c' ran LOADER, everything passed through.
check() {
  status=0
  echo "input" | "$wine_sh" "$1" a 'b c' >"$scratch/out" 2>"$scratch/err" || status=$?
  [ "$2" = wine64 ] && expected_loader="wine64[$scratch/wine64]" || expected_loader="wine[]"
  expected=$(printf '%s(%s):%s a b c\ninput' "$expected_loader" "$layout" "$1")
  if [ "$(cat "$scratch/out")" = "$expected" ] && [ "$(cat "$scratch/err")" = "err of $2" ] &&
     [ "$status" = 7 ]; then
    echo "ok: $(basename "$1") through $2"
  else
    echo "FAILED: $(basename "$1"): status $status, stdout $(cat "$scratch/out"), stderr $(cat "$scratch/err")"
    failed=1
  fi
}
check "$scratch/x64.exe" wine64
check "$scratch/x64-far.exe" wine64
check "$scratch/x86.exe" wine
check "$scratch/elsewhere.exe" wine
check "$scratch/short.exe" wine
check "$scratch/missing.exe" wine
exit "$failed"
