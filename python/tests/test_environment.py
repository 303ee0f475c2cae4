"""A thread that changed its floating-point rounding direction (through
ctypes, as a host library might) gets the digits of the default
environment from convert_many, convert and run, and its own direction back."""

import ctypes
import ctypes.util
import platform
import random
import threading

import pytest

import numerant
from conftest import random_number

# fesetround's FE_UPWARD and FE_TOWARDZERO: the bits of each CPU's
# rounding-mode field.
ROUNDINGS = {
    "x86_64": {"upward": 0x800, "toward-zero": 0xC00},
    "i686": {"upward": 0x800, "toward-zero": 0xC00},
    "aarch64": {"upward": 0x400000, "toward-zero": 0xC00000},
}


def c_library():
    name = ctypes.util.find_library("m") or ctypes.util.find_library("c")
    return ctypes.CDLL(name) if name else None


@pytest.mark.parametrize("direction", ["upward", "toward-zero"])
def test_a_thread_that_rounds_otherwise_gets_the_default_digits(direction):
    roundings = ROUNDINGS.get(platform.machine())
    library = c_library()
    if roundings is None or library is None or not hasattr(library, "fesetround"):
        pytest.skip(f"no known rounding-mode bits for {platform.machine()}, or no fesetround")
    rng = random.Random(32)
    work = []
    for _ in range(4000):
        base, out = rng.randrange(2, 37), rng.randrange(2, 37)
        work.append((base, out, random_number(rng, base)))
    by_pair = {}
    for base, out, text in work:
        by_pair.setdefault((base, out), []).append(text)
    expected = {pair: numerant.convert_many(texts, *pair) for pair, texts in by_pair.items()}
    expected_run = numerant.run(["10", "3", "14.5", "0.1", "-7.25"])
    wanted = roundings[direction]
    seen = {}

    def in_changed_thread():
        before = library.fegetround()
        assert library.fesetround(wanted) == 0
        try:
            seen["many"] = {pair: numerant.convert_many(texts, *pair)
                            for pair, texts in by_pair.items()}
            seen["one"] = numerant.convert("0.3333333333333333333", 10, 36)
            seen["run"] = numerant.run(["10", "3", "14.5", "0.1", "-7.25"])
            seen["rounding_after"] = library.fegetround()
        finally:
            library.fesetround(before)

    thread = threading.Thread(target=in_changed_thread)
    thread.start()
    thread.join()
    assert seen["rounding_after"] == wanted
    differing = [pair for pair in by_pair if seen["many"][pair] != expected[pair]]
    assert differing == [], f"convert_many differs for the base pairs {differing[:5]}"
    assert seen["one"] == numerant.convert("0.3333333333333333333", 10, 36) == "0.C"
    assert seen["run"] == expected_run


def test_unmasking_inexact_between_two_calls_traps_nothing():
    """feenableexcept(FE_INEXACT) after a call, flags not cleared: the x87's
    flags are the caller's again after each call, so nothing is left to
    trap at the next one (in a child interpreter, which a trap would end
    by SIGFPE)."""
    if platform.machine() not in ("x86_64", "i686") or c_library() is None or \
            not hasattr(c_library(), "feenableexcept"):
        pytest.skip("feenableexcept on an x87 is glibc's on x86")
    import subprocess
    import sys
    script = (
        "import ctypes, ctypes.util, numerant\n"
        "library = ctypes.CDLL(ctypes.util.find_library('m'))\n"
        "first = numerant.convert('0.1', 10, 3)\n"
        "library.feenableexcept(0x20)\n"  # FE_INEXACT
        "again = numerant.convert('0.1', 10, 3)\n"
        "library.fedisableexcept(0x3F)\n"
        "print(first == again)\n")
    ran = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=False)
    assert (ran.returncode, ran.stdout) == (0, "True\n"), ran.stderr
