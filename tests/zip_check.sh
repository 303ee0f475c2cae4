#!/usr/bin/env bash
# The zips users download, as they get them:
#   tests/zip_check.sh windows BUILD_FOLDER TARGET   a Windows build's zip:
#     its five files and nothing else; numerant.exe the same bytes as
#     numerant-186.exe; every program stripped (TARGET-objdump finds no
#     debugging section)
#   tests/zip_check.sh dos BUILD_FOLDER              the DOS zip: one folder,
#     NUMERANT, with its three programs, README.TXT and LICENSE.TXT, and
#     its texts' lines ended as DOS ends them
#   tests/zip_check.sh canary BUILD_FOLDER           the check's canary: the
#     DOS zip with a file more, and with its README.TXT's lines ended as
#     Unix ends them, must each fail it
set -euo pipefail
fail() { echo "zip check: $*" >&2; exit 1; }
kind=$1
build=$2
case $kind in
  windows)
    target=$3
    zip=$(ls "$build"/numerant-*.zip)
    archive=$(basename "$zip" .zip)
    listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
    expected=""
    for file in LICENSE.txt README.txt numerant-186.exe numerant-287.exe numerant-8086.exe numerant.exe; do
      expected+="$archive/$file "
    done
    [ "$listing" = "$expected" ] || fail "the Windows archive holds: $listing"
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' EXIT
    unzip -q "$zip" -d "$unpacked"
    cmp "$unpacked/$archive/numerant.exe" "$unpacked/$archive/numerant-186.exe" ||
      fail "the archive's numerant.exe is not its numerant-186.exe"
    for program in "$unpacked/$archive"/*.exe; do
      ! "${target}-objdump" -h "$program" | grep -q '[.]debug' ||
        fail "$(basename "$program") in the archive is not stripped"
    done
    ;;
  dos)
    zip=$(ls "$build"/numerant-*-dos.zip)
    listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
    # One folder, its name one DOS takes, holding the programs and texts.
    [ "$(unzip -Z1 "$zip" | grep -v '^NUMERANT/' | tr '\n' ' ')" = "" ] ||
      fail "the DOS zip holds more than its folder NUMERANT: $listing"
    [ "$(unzip -Z1 "$zip" | grep -v '/$' | sort | tr '\n' ' ')" = "NUMERANT/LICENSE.TXT NUMERANT/N186.COM NUMERANT/N287.COM NUMERANT/N8086.COM NUMERANT/README.TXT " ] ||
      fail "the DOS zip holds: $listing"
    for text in README.TXT LICENSE.TXT; do
      unzip -p "$zip" "NUMERANT/$text" | grep -q $'\r$' || fail "the DOS zip's $text does not end its lines as DOS does"
    done
    ;;
  canary)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    zip=$(ls "$build"/numerant-*-dos.zip)
    mkdir "$work/more" "$work/unix"
    cp "$zip" "$work/more/numerant-canary-dos.zip"
    cp "$zip" "$work/unix/numerant-canary-dos.zip"
    python3 - "$work" <<'PLANT'
import sys, zipfile
work = sys.argv[1]
with zipfile.ZipFile(f"{work}/more/numerant-canary-dos.zip", "a") as z:
    z.writestr("EXTRA.TXT", "one file more\r\n")
with zipfile.ZipFile(f"{work}/unix/numerant-canary-dos.zip") as z:
    files = {name: z.read(name) for name in z.namelist()}
files["NUMERANT/README.TXT"] = files["NUMERANT/README.TXT"].replace(b"\r\n", b"\n")
with zipfile.ZipFile(f"{work}/unix/numerant-canary-dos.zip", "w") as z:
    for name, data in files.items():
        z.writestr(name, data)
PLANT
    for planted in more unix; do
      ! "$0" dos "$work/$planted" >/dev/null 2>&1 || fail "canary: the DOS zip ($planted) passed"
    done
    ;;
  *) fail "no such zip: $kind" ;;
esac
echo "zip check: $kind: passed"
