#!/usr/bin/env python3
"""numerant.convert_many against its floor (bench/python_floor.c, which
builds the same list of new strs from a table and converts nothing), and
numerant.convert against Python's own int(text, base), side by side in
rounds on the same texts.

    VENV/bin/python bench/python_many.py [--rounds 3]

with numerant installed in that Python (python/README.md). The floor is
compiled here with the C compiler `cc` against that Python's headers.
Prints, a round each: convert_many's and the floor's nanoseconds a number
(the best of 7 calls over 100,000 numbers) and their ratio, for decimal
integers of 1 to 9 digits to base 2 and decimals with 1 to 6 fraction
digits to base 2; then `convert` and `int` on single texts (the best of 7
runs of 200,000 calls through a lambda) and their ratio."""
import argparse
import importlib
import os
import random
import subprocess
import sys
import sysconfig
import tempfile
import timeit

import numerant

HERE = os.path.dirname(os.path.abspath(__file__))


def build_floor(folder):
    suffix = sysconfig.get_config_var("EXT_SUFFIX")
    target = os.path.join(folder, "python_floor" + suffix)
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-I" + sysconfig.get_paths()["include"],
                    os.path.join(HERE, "python_floor.c"), "-o", target], check=True)
    sys.path.insert(0, folder)
    return importlib.import_module("python_floor")


def texts(rng, fraction):
    numbers = []
    for _ in range(100_000):
        text = str(rng.randint(0, 10 ** rng.randint(1, 9) - 1))
        if fraction:
            text += "." + "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 6)))
        numbers.append(text)
    return numbers


def best_ns(work, count, number=1):
    return min(timeit.repeat(work, number=number, repeat=7)) / (count * number) * 1e9


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        floor = build_floor(folder)
        rng = random.Random(20270104)
        kinds = [("integers of 1 to 9 digits", texts(rng, False)),
                 ("decimals with fractions", texts(rng, True))]
        singles = [("ff", 16, 10), ("12345", 10, 2), ("zz", 36, 10)]
        for r in range(1, options.rounds + 1):
            for name, numbers in kinds:
                digits = numerant.convert_many(numbers, 10, 2)
                floor.set_results([d.encode() for d in digits])
                assert floor.convert_many(numbers, 10, 2) == digits
                many = best_ns(lambda: numerant.convert_many(numbers, 10, 2), len(numbers))
                least = best_ns(lambda: floor.convert_many(numbers, 10, 2), len(numbers))
                print(f"round {r}: convert_many, {name} to base 2: {many:.1f} ns a number, "
                      f"floor {least:.1f}, ratio {many / least:.2f}")
            for text, i, o in singles:
                convert = best_ns(lambda: numerant.convert(text, i, o), 1, 200_000)
                own = best_ns(lambda: int(text, i), 1, 200_000)
                print(f"round {r}: convert({text!r}, {i}, {o}) {convert:.1f} ns, "
                      f"int({text!r}, {i}) {own:.1f}, ratio {convert / own:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
