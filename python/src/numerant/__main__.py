"""python -m numerant INPUT_BASE OUTPUT_BASE NUMBER...: the program itself,
the bytes numerant-186 writes on each stream and its exit status (the help
text names it "numerant")."""

import sys

from . import _numerant


def main() -> int:
    arguments = tuple(a.encode("utf-8", "surrogateescape") for a in ["numerant", *sys.argv[1:]])
    stdout, stderr, status = _numerant.run(arguments)
    sys.stdout.flush()
    sys.stdout.buffer.write(stdout)
    sys.stdout.buffer.flush()
    sys.stderr.flush()
    sys.stderr.buffer.write(stderr)
    sys.stderr.buffer.flush()
    return status


if __name__ == "__main__":
    sys.exit(main())
