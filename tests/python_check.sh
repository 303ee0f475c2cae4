#!/usr/bin/env bash
# The Python module as its users install it, with each arithmetic: a venv
# over Debian's own Python and its packages (numpy, pandas, dask,
# distributed, pytest, mypy), `pip install ./python --no-build-isolation
# --no-index`, the module's tests against the native numerant-186 (none may
# be skipped), the Dask example; its types under mypy; and a wheel from
# `python3 -m build`, installed into a venv of its own.
#   tests/python_check.sh REFERENCE_NUMERANT_186
set -euo pipefail
reference=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cd "$(dirname "$0")/.."
python=/usr/bin/python3  # Debian's, whose packages the module's tests use
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each arithmetic in a venv of its own, installed one after the other (the
# two builds share the setup's generated files).
# The x87's by the README's two commands as written there, HOME this
# check's folder; the software arithmetic's beside it.
(export HOME=$work; unset NUMERANT_SOFT_FPU
 eval "$(python3 tests/docs_commands.py show README.md '/usr/bin/python3 -m venv')"
 eval "$(python3 tests/docs_commands.py show README.md '~/numerant-venv/bin/pip install')" >/dev/null)
ln -s "$work/numerant-venv" "$work/x87"
"$python" -m venv --system-site-packages "$work/software"
NUMERANT_SOFT_FPU=1 "$work/software/bin/pip" install --no-build-isolation --no-index --quiet ./python
# Its tests and the Dask example, the two arithmetics side by side (most of
# their time is one core's), each shown whole when it ends.
check_arithmetic() {
  (cd "$work" && NUMERANT_REFERENCE_PROGRAM=$reference NUMERANT_REQUIRE_REFERENCE=1 \
     NUMERANT_EXPECT_ARITHMETIC=$1 \
     "$work/$1/bin/python" -m pytest -q -rs -p no:cacheprovider "$OLDPWD/python/tests" |
     tee "$work/pytest-$1.log")
  ! grep -q "SKIPPED" "$work/pytest-$1.log" || { echo "python ($1): a test was skipped"; exit 1; }
  "$work/$1/bin/python" python/examples/dask_convert.py
}
for arithmetic in x87 software; do
  check_arithmetic "$arithmetic" >"$work/$arithmetic.log" 2>&1 &
  eval "pid_$arithmetic=$!"
done
for arithmetic in x87 software; do
  status=0
  eval "wait \$pid_$arithmetic" || status=$?
  echo "-- python ($arithmetic arithmetic), status $status:"
  cat "$work/$arithmetic.log"
  [ "$status" -eq 0 ] || exit "$status"
done
# The types as a checker sees them (python3-mypy), misuses included.
"$work/x87/bin/python" -m mypy --strict --warn-unused-ignores --no-incremental \
  python/tests/typing_usage.py

# The sdist and the wheel, as `python3 -m build` makes them (the wheel from
# the sdist); each installed offline into a fresh venv from outside the
# source tree, the sdist built there on its own.
"$python" -m build --no-isolation --outdir "$work/dist" python >/dev/null
for kind in sdist wheel; do
  package=$(ls "$work"/dist/numerant-*."$([ $kind = sdist ] && echo tar.gz || echo whl)")
  "$python" -m venv --system-site-packages "$work/from-$kind"
  (cd "$work" && "$work/from-$kind/bin/pip" install --no-build-isolation --no-index --quiet \
     "$package")
  (cd "$work" && "$work/from-$kind/bin/python" -c "
import importlib.metadata as metadata, subprocess, sys
import numerant
assert numerant.convert('14.5', 10, 2) == '1110.1', numerant.convert('14.5', 10, 2)
assert numerant.__version__ == metadata.version('numerant'), numerant.__version__
meta = metadata.metadata('numerant')
assert any(url.startswith('Homepage, https://') for url in meta.get_all('Project-URL')), meta
licence = [f for f in metadata.files('numerant') if f.name == 'LICENSE']
assert licence and 'MIT' in licence[0].read_text(), 'no licence file in the installed package'
ran = subprocess.run([sys.executable, '-m', 'numerant', '10', '2', '14.5'], capture_output=True)
assert (ran.stdout, ran.returncode) == (b'(10) : 14.5 -> (2) : 1110.1\\n', 1), ran
print('from the $kind:', numerant.__file__, numerant.arithmetic, numerant.__version__)")
  # The console script the package installs: the program, its status the count.
  status=0
  ran=$("$work/from-$kind/bin/numerant" 10 2 14.5 12A 2>/dev/null) || status=$?
  [ "$ran" = $'(10) : 14.5 -> (2) : 1110.1\n(10) : 12A -> ?' ] && [ "$status" -eq 1 ] ||
    { echo "python ($kind): the numerant script printed $ran, status $status"; exit 1; }
done
echo "python check: passed"
