"""Every transcript of the program in the README and in docs/ is what the
program prints: a line `$ ./build/numerant-... ARGUMENTS` in a plain code
block, and the lines after it up to the next `$ ` or the block's end, are
run (the build folder given) in a terminal of their own, standard output
and standard error both to it, as a user sees them.
Usage: tests/docs_transcripts_check.py BUILD_DIR [SOURCE_DIR]"""

import os
import pty
import re
import shlex
import subprocess
import sys

import docs_pages

build = os.path.abspath(sys.argv[1])
source = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else ".")
pages = docs_pages.pages(source)
PROGRAM = re.compile(r"^\$ \./build/(numerant-\S+)(.*)$")


def transcripts(page):
    """(line number, program, arguments, the lines shown) of each transcript."""
    found, block, current = [], None, None
    for number, line in enumerate(open(page, encoding="utf-8").read().split("\n"), 1):
        if line.startswith("```"):
            if current:
                found.append(current)
            block = None if block is not None else line[3:].strip()
            current = None
            continue
        if block != "":
            continue
        if line.startswith("$ "):
            if current:
                found.append(current)
            match = PROGRAM.match(line)
            current = (number, match.group(1), shlex.split(match.group(2)), []) if match else None
        elif current:
            current[3].append(line)
    return found


def in_terminal(arguments):
    """What a terminal shows of the program: both streams, in the order written."""
    controller, terminal = pty.openpty()
    process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=terminal, stderr=terminal)
    os.close(terminal)
    shown = b""
    while True:
        try:
            data = os.read(controller, 65536)
        except OSError:  # the terminal closed with the program
            break
        if not data:
            break
        shown += data
    process.wait()
    os.close(controller)
    return shown.decode().replace("\r\n", "\n")


failures, count = [], 0
for page in pages:
    for number, program, arguments, lines in transcripts(page):
        count += 1
        shown = in_terminal([os.path.join(build, program)] + arguments)
        # The block's last line ends the block; a transcript's trailing
        # empty lines are the program's.
        expected = "\n".join(lines) + "\n" if lines else ""
        if shown != expected:
            failures.append(f"{os.path.relpath(page, source)}:{number}: the program shows "
                            f"{shown!r}, the page {expected!r}")
for failure in failures:
    print("docs transcripts check:", failure)
print(f"docs transcripts check: {count} transcripts, {len(failures)} that differ")
sys.exit(1 if failures else 0)
