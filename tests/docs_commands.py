"""The shell commands of the README and of the pages in docs/, and whether
each is run by what CI runs.

  tests/docs_commands.py check [SOURCE_DIR [PAGES_DIR]]
                                              every command is run, as written
                                              (the pages of PAGES_DIR, by default
                                              SOURCE_DIR's, against its scripts)
  tests/docs_commands.py show PAGE START      the command of PAGE that starts
                                              with START, as a script runs it

A command is a line of a ```sh block (a line ending in a backslash joined to
the next), less a trailing `# comment`. It is run as written when a script
CI runs (.ci/run and the checks it calls) holds it, or runs it by `show`
from its page (`show`, or a script's `docs_command PAGE 'START'` around
it), the same text on any page. Comparing, runs of blanks are one blank, "$(nproc)" and
"$jobs" are one job count, and a leading sudo is dropped (CI runs as root).
The few run in another form are named, each with the line of the script that
runs that form, below: that line must be there."""

import glob
import os
import re
import sys

import docs_pages

SCRIPTS = [".ci/run", "tests/*.sh", "sql/tests/*.sh", "calc/tests/*.sh"]

# Commands run in another form: the command, the script and its line.
ELSEWHERE = {
    # CI builds each Windows preset with an emulator that fails (the build
    # must start none), then tests it under wine.
    "cmake --preset win64 && cmake --build --preset win64":
        (".ci/run", 'built "$windows_build" -DCMAKE_CROSSCOMPILING_EMULATOR=/bin/false'),
    # Each cross CPU by its preset, which names the same toolchain file.
    'cmake -S . -B build-s390x -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake '
    '-DNUMERANT_REFERENCE_PROGRAM="$PWD/build/numerant-186"':
        (".ci/run", 'preset "$cpu" -DNUMERANT_REFERENCE_PROGRAM="$reference"'),
    'cmake --build build-s390x -j"$jobs" && ctest --test-dir build-s390x --output-on-failure '
    '-j"$jobs"':
        (".ci/run", 'preset "$cpu" -DNUMERANT_REFERENCE_PROGRAM="$reference"'),
    # The installs and the packages, into a temporary prefix and folder.
    "cmake --install build --prefix /usr/local":
        ("tests/install_check.sh", 'cmake --install "$build" --prefix "$prefix"'),
    # The packages' build by its preset (the same folder and variables),
    # and cpack in it by the package check.
    "cmake -S . -B build-deb -DCMAKE_INSTALL_PREFIX=/usr -DNUMERANT_TESTS=OFF":
        (".ci/run", "built deb"),
    'cmake --build build-deb -j"$jobs" && (cd build-deb && cpack -G DEB)':
        ("tests/package_check.sh", '(cd "$build" && cpack -G DEB >/dev/null)'),
}


def normal(line):
    line = re.sub(r"\s+", " ", line.strip())
    line = line.replace('"$(nproc)"', '"$jobs"')
    return re.sub(r"^sudo ", "", line)


def commands(page):
    """The commands of one page, each with its line number."""
    found, block, joined, start = [], False, "", 0
    for number, line in enumerate(open(page, encoding="utf-8"), 1):
        if line.startswith("```"):
            block = line.strip() == "```sh"
            continue
        if not block:
            continue
        if not joined:
            start = number
        joined += line.rstrip("\n")
        if joined.endswith("\\"):
            joined = joined[:-1] + " "
            continue
        command = normal(re.sub(r"\s+#.*$", "", joined))
        joined = ""
        if command:
            found.append((start, command))
    return found


def first_command(page, start):
    """The first command of `page` that starts with START, or None."""
    return next((c for _, c in commands(page) if c.startswith(normal(start))), None)


def check(source, pages_source):
    scripts = {}
    for pattern in SCRIPTS:
        for path in sorted(glob.glob(os.path.join(source, pattern))):
            scripts[os.path.relpath(path, source)] = open(path, encoding="utf-8").read()
    script_lines = [normal(line) for text in scripts.values() for line in text.splitlines()]
    shown, failures, count = set(), [], 0
    for page, start in re.findall(r"(?:docs_commands\.py show|docs_command) (\S+) '([^']*)'",
                                  "\n".join(script_lines)):
        path = os.path.join(source, page)
        command = first_command(path, start) if os.path.exists(path) else None
        if command is None:
            failures.append(f"{page}: a script runs its command that starts with {start}, "
                            "and it has none")
        shown.add(command)
    for page in docs_pages.pages(pages_source):
        name = os.path.relpath(page, pages_source)
        for number, command in commands(page):
            count += 1
            if any(command in line for line in script_lines):
                continue
            if command in shown:
                continue
            if command in ELSEWHERE:
                script, line = ELSEWHERE[command]
                if any(normal(line) in normal(held)
                       for held in scripts.get(script, "").splitlines()):
                    continue
                failures.append(f"{name}:{number}: {command}: {script} no longer runs {line}")
                continue
            failures.append(f"{name}:{number}: {command}: no script CI runs holds it")
    for failure in failures:
        print("docs commands check:", failure)
    print(f"docs commands check: {count} commands, failures: {len(failures)}")
    return 1 if failures else 0


def show(page, start):
    command = first_command(page, start)
    if command is None:
        print(f"docs commands: no command of {page} starts with {start}", file=sys.stderr)
        return 1
    print(command)
    return 0


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "check":
        source = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else ".")
        sys.exit(check(source, os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else source))
    if len(sys.argv) == 4 and sys.argv[1] == "show":
        sys.exit(show(sys.argv[2], sys.argv[3]))
    print(__doc__, file=sys.stderr)
    sys.exit(2)
