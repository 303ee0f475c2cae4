"""Numbers a second, on one core, for numerant.convert one by one,
numerant.convert_many, the engine's own loop over the same texts (what
convert_many adds nothing to), and for integers Python's own int(text,
base) with a digit loop to the output base.

    python bench/bench_numbers.py

with the module built for it, the only build with the engine's timing hook:
NUMERANT_PYTHON_BENCH=1 pip install ./python --no-build-isolation --no-index.
Each figure is the best of 5 passes over 200,000 random numbers."""

import random
import time

import numerant
from numerant import _numerant

if not hasattr(_numerant, "time_engine"):
    raise SystemExit("bench_numbers.py: this numerant was not built for the benchmark: install it "
                     "with NUMERANT_PYTHON_BENCH=1 in the environment")

COUNT = 200_000
PASSES = 5
DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def numbers(rng, base, integer_digits, fraction_digits=0):
    texts = []
    for _ in range(COUNT):
        text = "".join(rng.choice(DIGITS[:base]) for _ in range(rng.randint(1, integer_digits)))
        if fraction_digits:
            text += "." + "".join(rng.choice(DIGITS[:base]) for _ in range(rng.randint(1, fraction_digits)))
        texts.append(text)
    return texts


def python_integer(text, input_base, output_base):
    value = int(text, input_base)
    if value == 0:
        return "0"
    out = []
    while value:
        value, digit = divmod(value, output_base)
        out.append(DIGITS[digit])
    return "".join(reversed(out))


def best_rate(work, count):
    best = None
    for _ in range(PASSES):
        start = time.perf_counter()
        work()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return count / best


def main():
    rng = random.Random(36)
    cases = [
        ("decimal integers to base 2", 10, 2, numbers(rng, 10, 9)),
        ("decimals with fractions to base 2", 10, 2, numbers(rng, 10, 6, 4)),
        ("base-36 ids to decimal", 36, 10, numbers(rng, 36, 8)),
    ]
    print("| numbers | convert | convert_many | the engine alone | convert_many / engine | int() and a digit loop |")
    print("|---|---:|---:|---:|---:|---:|")
    for name, input_base, output_base, texts in cases:
        one = best_rate(lambda: [numerant.convert(t, input_base, output_base) for t in texts], COUNT)
        many = best_rate(lambda: numerant.convert_many(texts, input_base, output_base), COUNT)
        engine = 1e9 / _numerant.time_engine(texts, input_base, output_base, PASSES)
        python = "" if "." in texts[0] + texts[1] else (
            f"{best_rate(lambda: [python_integer(t, input_base, output_base) for t in texts], COUNT) / 1e6:.2f} M/s")
        print(f"| {name} | {one / 1e6:.2f} M/s | {many / 1e6:.2f} M/s | {engine / 1e6:.2f} M/s | "
              f"{engine / many:.2f} | {python} |")


if __name__ == "__main__":
    main()
