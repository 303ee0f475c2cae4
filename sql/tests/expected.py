"""What the database functions must give, taken from numerant-186 itself:
the shared case table, and random numbers of every pair of bases, some
refused, each with the digits the program prints or the one-line error the
functions raise for it (the program's own words, grouped and joined here
from its standard error, independently of the extensions' code), and the
SQLSTATE of its kind."""

import dataclasses
import os
import random
import subprocess
import sys
from typing import List, Optional

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The random number texts every binding's tests use.
sys.path.insert(0, os.path.join(SOURCE, "python", "tests"))
from conftest import random_number, spoiled  # noqa: E402

SHOWN_BYTES = 40
# Bases the functions refuse whatever the program would read in their text
# (it keeps the low 16 bits of a base): in SQL each is the integer it is.
REFUSED_BASES = (0, 1, 37, -2, 65546, 4294967306, 2**63 - 1, -(2**63))


failures: List[str] = []


def check(condition, what):
    """A failure noted, and the first twenty shown: a run goes on to the end."""
    if not condition:
        failures.append(what)
        if len(failures) <= 20:
            print("FAILED:", what)


def finish(compared: int):
    print(f"{compared} cases compared, {len(failures)} failures")
    sys.exit(1 if failures else 0)


@dataclasses.dataclass
class Case:
    text: bytes
    input_base: int
    output_base: int
    digits: Optional[str]  # None: refused
    words: Optional[str] = None  # the program's words for a refusal, on one line

    def message(self) -> str:
        """The sentence both functions raise: the number and the refused
        byte as SQL literals, the index of that byte, the words."""
        head = (f"cannot convert {literal(self.text)} from base {self.input_base} "
                f"to base {self.output_base}: ")
        if "Digits in Input number" in self.words:
            at = refused_byte(self.text, self.input_base)
            head += f"{literal(self.text[at:at + 1])} at index {at}: "
        return head + self.words

    def sqlstate(self) -> str:
        last = self.words.rsplit(". ", 1)[-1]
        if "Invalid base supplied" in last:
            return "22023"
        if "too many characters" in last:
            return "22001"
        return "22P02"


def literal(text: bytes) -> str:
    shown = "".join("''" if byte == 0x27 else chr(byte) if 0x20 <= byte < 0x7F else f"\\x{byte:02X}"
                    for byte in text[:SHOWN_BYTES])
    if len(text) > SHOWN_BYTES:
        return f"'{shown}'... ({len(text)} bytes)"
    return f"'{shown}'"


def refused_byte(text: bytes, base: int) -> int:
    """Where the first byte is that is no digit of the base: a sign only
    first, a radix point anywhere."""
    digits = b"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[:base]
    for at, byte in enumerate(text):
        if (at == 0 and byte in b"+-") or byte == 0x2E or bytes([byte]).upper() in digits:
            continue
        return at
    raise ValueError(f"{text!r} holds no byte that is no digit of base {base}")


def one_line(messages: str) -> str:
    """The program's messages for one number as one line: each line's words
    once, with how many times it stands where the next lines repeat it."""
    lines = [line for line in messages.split("\n") if line]
    groups: List[List] = []
    for line in lines:
        if groups and groups[-1][0] == line:
            groups[-1][1] += 1
        else:
            groups.append([line, 1])
    return " ".join(line if count == 1 else f"{line} ({count} times)" for line, count in groups)


def program_cases(reference: str, input_base: int, output_base: int, texts: List[bytes],
                  shown_bases=None) -> List[Case]:
    """Each text as numerant-186 converts it from input_base to output_base
    (shown_bases: the bases the case carries instead, for a refused base
    the program cannot be given as it is)."""
    run = subprocess.run([reference, str(input_base), str(output_base), *texts],
                         capture_output=True, check=False)
    lines = run.stdout.split(b"\n")[:-1]
    assert len(lines) == len(texts), (input_base, output_base, run.stdout[-200:])
    errors = run.stderr
    cases = []
    for text, line in zip(texts, lines):
        bases = shown_bases or (input_base, output_base)
        if line.endswith(b" -> ?"):
            trailer = b"Error converting number " + text + b"\n\n"
            end = errors.index(trailer)
            words = one_line(errors[:end].decode("ascii"))
            errors = errors[end + len(trailer):]
            cases.append(Case(text, *bases, None, words))
        else:
            cases.append(Case(text, *bases, line.rsplit(b" : ", 1)[1].decode("ascii")))
    assert errors == b"", errors[:200]
    return cases


def shared_table() -> List[Case]:
    cases = []
    with open(os.path.join(SOURCE, "tests", "cases", "conversions.tsv"), encoding="ascii") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            input_base, output_base, text, digits = line.rstrip("\n").split("\t")
            cases.append(Case(text.encode(), int(input_base), int(output_base), digits))
    return cases


def random_cases(reference: str, per_pair: int, seed: int = 20261226) -> List[Case]:
    """per_pair random numbers in every pair of bases, one in eight refused;
    and refused bases, each on either side."""
    rng = random.Random(seed)
    cases = []
    for input_base in range(2, 37):
        for output_base in range(2, 37):
            texts = []
            for _ in range(per_pair):
                text = random_number(rng, input_base)
                texts.append((spoiled(rng, text) if rng.randrange(8) == 0 else text).encode())
            cases += program_cases(reference, input_base, output_base, texts)
    for base in REFUSED_BASES:
        cases += program_cases(reference, 0, 10, [b"12"], (base, 10))
        cases += program_cases(reference, 10, 0, [b"12"], (10, base))
        cases += program_cases(reference, 0, 0, [b"1A"], (base, base))
    return cases
