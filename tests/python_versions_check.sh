#!/usr/bin/env bash
# The extension on every CPython from 3.9 on that the machine has beside
# Debian's own (tests/python_check.sh tests that one whole, with NumPy,
# pandas and Dask): each built by the module's own setup.py (build_ext,
# with Debian's setuptools, and Debian's pytest to test it, both pure
# Python), then the module's tests that need none of those libraries: the
# differential test against the native numerant-186, the floating-point
# environment, threads, and refusals that travel (the differential test on
# 8 numbers a pair of bases, and the GIL's release left to Debian's run,
# where it takes seconds, not half a minute: the engine and the binding's
# code are the same). Says which versions
# it tested; none but Debian's is no failure.
#   tests/python_versions_check.sh REFERENCE_NUMERANT_186
set -euo pipefail
pids=()
reference=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cd "$(dirname "$0")/.."
source=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Debian's pure-Python build and test tools, for an interpreter of its own.
debian=/usr/lib/python3/dist-packages
mkdir "$work/tools"
for name in setuptools pkg_resources _distutils_hack wheel pytest _pytest pluggy iniconfig \
            packaging attr attrs py py.py tomli exceptiongroup; do
  [ -e "$debian/$name" ] && ln -s "$debian/$name" "$work/tools/$name"
done
for info in "$debian"/{pytest,pluggy,iniconfig,packaging,attrs,setuptools,wheel,exceptiongroup,tomli}-*; do
  [ -e "$info" ] && ln -s "$info" "$work/tools/"
done

# Every interpreter on PATH or under pyenv, each version once, 3.9 and later,
# Debian's left to tests/python_check.sh.
declare -A seen
seen[$(/usr/bin/python3 -c 'import sys; print("%d.%d" % sys.version_info[:2])')]=1
pythons=()
candidates=("$HOME"/.pyenv/versions/*/bin/python3)
for name in $(compgen -c python3. | sort -u); do candidates+=("$(command -v "$name")"); done
for python in "${candidates[@]}"; do
  [ -x "$python" ] || continue
  version=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])' 2>/dev/null) || continue
  [[ "$version" =~ ^3\.([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -ge 9 ] || continue
  [ -z "${seen[$version]:-}" ] || continue
  "$python" -c 'import sysconfig, os, sys; sys.exit(not os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h")))' ||
    { echo "python $version ($python): no Python.h, not built"; continue; }
  seen[$version]=1
  pythons+=("$version:$python")
done

# One version: its build and its tests.
check_version() {
  local version=$1 python=$2 site="$work/site-$1"
  # A temporary folder of its own: setup.py builds in one there, and empties
  # it first, so two builds side by side must not share it.
  mkdir "$work/tmp-$version"
  (cd python && TMPDIR="$work/tmp-$version" PYTHONPATH="$work/tools" "$python" setup.py -q \
     build_ext --build-lib "$site" 2>&1 |
     grep -v "BetaConfiguration\|warnings.warn" || true)
  cp python/src/numerant/*.py python/src/numerant/*.pyi python/src/numerant/py.typed "$site/numerant/"
  cd "$work"
  PYTHONPATH="$site:$work/tools" NUMERANT_REFERENCE_PROGRAM=$reference \
    NUMERANT_REQUIRE_REFERENCE=1 NUMERANT_PYTHON_PER_PAIR=8 "$python" -m pytest -q -p no:cacheprovider \
    "$source/python/tests/test_differential.py" "$source/python/tests/test_environment.py" \
    "$source/python/tests/test_threads.py" "$source/python/tests/test_refused_travels.py" \
    -k "not test_other_threads_run_while_convert_many_converts"
}

# Side by side (each one core's build, then its tests), each shown whole.
for entry in "${pythons[@]}"; do
  check_version "${entry%%:*}" "${entry#*:}" >"$work/${entry%%:*}.log" 2>&1 &
  pids+=("$!")
done
failed=0
for i in "${!pythons[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  echo "-- python ${pythons[$i]%%:*} (${pythons[$i]#*:}), status $status:"
  cat "$work/${pythons[$i]%%:*}.log"
  [ "$status" -eq 0 ] || failed=1
done
[ "$failed" -eq 0 ] || { echo "python versions check: failed"; exit 1; }
if [ ${#pythons[@]} -eq 0 ]; then
  echo "python versions check: no CPython here beside Debian's own"
else
  echo "python versions check: passed on ${pythons[*]%%:*}"
fi
