"""python -m numerant INPUT_BASE OUTPUT_BASE NUMBER...: the program itself,
the bytes numerant-186 writes on each stream and its exit status (the help
text names it "numerant"), in the order it writes them: each number's
messages on standard error, its line on standard output, then for a
refused number its error line, so that on a terminal each message stands
beside its number."""

import sys

from . import _numerant


def write(stream, data: bytes) -> None:
    if data:
        stream.buffer.write(data)
        stream.buffer.flush()


def main() -> int:
    arguments = tuple(a.encode("utf-8", "surrogateescape") for a in ["numerant", *sys.argv[1:]])
    sys.stdout.flush()
    sys.stderr.flush()
    if len(arguments) <= 3:  # the help
        stdout, stderr, status = _numerant.run(arguments)
        write(sys.stdout, stdout)
        write(sys.stderr, stderr)
        return status
    # One number at a time: the same bytes on each stream as one run gives,
    # and the status the count converted, modulo 256.
    converted = 0
    for number in arguments[3:]:
        stdout, stderr, status = _numerant.run(arguments[:3] + (number,))
        trailer = b"Error converting number " + number + b"\n\n"
        refused = stderr.endswith(trailer)
        write(sys.stderr, stderr[:-len(trailer)] if refused else stderr)
        write(sys.stdout, stdout)
        write(sys.stderr, trailer if refused else b"")
        converted += status
    return converted % 256


if __name__ == "__main__":
    sys.exit(main())
