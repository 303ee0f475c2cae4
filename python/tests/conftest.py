"""Shared by the tests: the native numerant-186 to compare with, and the
random number texts the comparisons use."""

import os
import random

import pytest

UPPER = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


@pytest.fixture(scope="session")
def reference():
    """The native numerant-186 (NUMERANT_REFERENCE_PROGRAM). Without one the
    comparisons are skipped, saying why, or fail where
    NUMERANT_REQUIRE_REFERENCE=1 (as in CI)."""
    path = os.environ.get("NUMERANT_REFERENCE_PROGRAM")
    if path and os.access(path, os.X_OK):
        return path
    message = "NUMERANT_REFERENCE_PROGRAM does not name a native numerant-186 to compare with"
    if os.environ.get("NUMERANT_REQUIRE_REFERENCE") == "1":
        pytest.fail(message)
    pytest.skip(message)


def random_number(rng: random.Random, base: int) -> str:
    """A number text in `base`: any length up to 81 characters, with or
    without sign and radix point, mixed case, biased toward long texts and
    the largest digits."""
    digits = UPPER if rng.randrange(2) == 0 else UPPER.lower()
    length = 81 - rng.randrange(3) if rng.randrange(4) == 0 else 1 + rng.randrange(81)
    sign = rng.randrange(4)
    text = "-" if sign == 0 else "+" if sign == 1 else ""
    largest = rng.randrange(5) == 0
    while len(text) < length:
        text += digits[base - 1 - rng.randrange(2) % base if largest else rng.randrange(base)]
    if rng.randrange(4) != 0:
        first = 1 if sign <= 1 else 0
        at = first + rng.randrange(len(text) - first + 1)
        text = text[:at] + "." + text[at + rng.randrange(2):]
    return text[:81]


def tie_number(rng: random.Random, base: int) -> str:
    """An integer 2^64 + c in a power-of-two base, c below 2^53, odd, its
    low 13 bits 0 1000 0000 0001: the sum that reads its leading digit rounds
    to 64 bits on a tie (ties to even keeps it, ties away would not), and
    then to 53 bits on a second tie, which the first decides."""
    value = (1 << 64) + (rng.getrandbits(40) << 13) + 0x801
    bits_per_digit = base.bit_length() - 1
    text = ""
    while value:
        text = UPPER[value & (base - 1)] + text
        value >>= bits_per_digit
    if rng.randrange(3) == 0:
        text = "-" + text
    return text


def spoiled(rng: random.Random, text: str) -> str:
    """A number made refused: a stray character or radix points."""
    return [text + "Z@", text + "..", text[:40] + "." + text[40:] + ".1.2"][rng.randrange(3)]
