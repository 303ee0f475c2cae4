#!/usr/bin/env python3
"""The bindings against the native engine, side by side in one run: each
figure a ratio of two timings taken one after the other, in rounds (the
median of the rounds' ratios is printed, and their range: a round that
meets a busy spell of a shared machine moves one timing of its pair).

- JavaScript: the package's `convert` (js/bench/convert.bench.mjs) against
  `numerant_convert` in a C loop (bench/convert_loop.c) over the software
  arithmetic's library, the engine the WebAssembly module is built from; and
  against JavaScript's own parseInt(text, base).toString(base) on integers
  that fit a double.
- Python: `numerant.convert` on one text against the C loop over the
  library of the module's own arithmetic, and on short integers against
  Python's own int(text, base) of them; `convert_many` against the
  engine's own loop over the same texts (the module's `time_engine`, in a
  module built with NUMERANT_PYTHON_BENCH=1).

Usage: bench/bindings.py --build BUILD --soft-build SOFT_BUILD
           --package WASM_BUILD/js [--python VENV_PYTHON] [--rounds 5]
BUILD and SOFT_BUILD are build folders of the default and of the software
arithmetic (-DNUMERANT_SOFT_FPU=ON), each with libnumerant-convert.a; the
package is the npm package folder a WebAssembly build leaves. Every timing
is a median of 7 repetitions of about 0.2 s, in nanoseconds a call."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

BASE36 = "ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210ZYXWVUTSR"
FRACTION = "0." + "1234567890" * 7 + "1"
JS_INPUTS = [("36", "2", BASE36), ("10", "3", FRACTION), ("10", "2", "14.5")]
PARSE_INT_INPUTS = [("10", "2", "123456789"), ("36", "10", "ZZZZZZ"), ("10", "16", "9007199254740991")]
INT_INPUTS = [("16", "10", "ff"), ("10", "2", "12345"), ("36", "10", "zz")]

PYTHON_TIMING = r"""
import random, statistics, sys, time
import numerant
from numerant import _numerant

def per_call(text, input_base, output_base):
    convert = numerant.convert
    def run(calls):
        start = time.perf_counter()
        for _ in range(calls):
            convert(text, input_base, output_base)
        return (time.perf_counter() - start) * 1e9 / calls
    calls = max(1000, int(2e8 / run(20000)))
    return statistics.median(run(calls) for _ in range(7))

def int_per_call(text, input_base):
    parse = int
    def run(calls):
        start = time.perf_counter()
        for _ in range(calls):
            parse(text, input_base)
        return (time.perf_counter() - start) * 1e9 / calls
    calls = max(1000, int(2e8 / run(20000)))
    return statistics.median(run(calls) for _ in range(7))

def many_against_engine():
    rng = random.Random(20261222)
    texts = [f"{rng.randint(0, 999999)}.{rng.randint(0, 9999)}" for _ in range(200000)]
    def many():
        start = time.perf_counter()
        numerant.convert_many(texts, 10, 2)
        return (time.perf_counter() - start) * 1e9 / len(texts)
    many()
    return statistics.median(many() for _ in range(7)), _numerant.time_engine(texts, 10, 2, 7)

if not hasattr(_numerant, "time_engine"):
    sys.exit("bindings.py: the module was not built with NUMERANT_PYTHON_BENCH=1")
if sys.argv[1] == "int":
    text, input_base, output_base = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    print(per_call(text, input_base, output_base), int_per_call(text, input_base))
else:
    one = per_call(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
    many, engine = many_against_engine()
    print(one, many, engine)
"""


def compile_loop(build, output):
    cc = shutil.which("cc") or shutil.which("gcc")
    subprocess.run([cc, "-O2", "-I", os.path.join(ROOT, "include"), "-I",
                    os.path.join(build, "include"), os.path.join(HERE, "convert_loop.c"),
                    os.path.join(build, "libnumerant-convert.a"), "-lstdc++", "-lm", "-o", output],
                   check=True)


def number_of(command, env=None):
    return float(subprocess.run(command, check=True, capture_output=True, text=True,
                                env=env).stdout.split()[0])


def ratio_range(ratios):
    if len(ratios) == 1:
        return f"{ratios[0]:.2f}"
    return f"{statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})"


def label(input_base, output_base, text):
    shown = text if len(text) <= 12 else f"{text[:8]}... ({len(text)} characters)"
    return f"`{input_base} {output_base} {shown}`"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--soft-build", required=True)
    parser.add_argument("--package", required=True)
    parser.add_argument("--python")
    parser.add_argument("--rounds", type=int, default=5)
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="numerant-bindings-")
    native_loop = os.path.join(work, "loop")
    soft_loop = os.path.join(work, "soft-loop")
    compile_loop(os.path.abspath(options.build), native_loop)
    compile_loop(os.path.abspath(options.soft_build), soft_loop)
    node_env = dict(os.environ, NUMERANT_PACKAGE=os.path.abspath(options.package))
    node_bench = ["node", os.path.join(ROOT, "js", "bench", "convert.bench.mjs")]

    rows = {}
    for _ in range(options.rounds):
        for case in JS_INPUTS:
            native = number_of([soft_loop, *case])
            js = number_of(node_bench + list(case), node_env)
            rows.setdefault(("js", case), []).append((js, native))
        for case in PARSE_INT_INPUTS:
            js = number_of(node_bench + list(case), node_env)
            parse_int = number_of(node_bench + list(case) + ["parseInt"], node_env)
            rows.setdefault(("parseInt", case), []).append((js, parse_int))
        if options.python:
            native = number_of([native_loop, "10", "2", "14.5"])
            one, many, engine = (float(x) for x in subprocess.run(
                [options.python, "-c", PYTHON_TIMING, "14.5", "10", "2"], check=True,
                capture_output=True, text=True, cwd=work).stdout.split())
            rows.setdefault(("python", "one"), []).append((one, native))
            rows.setdefault(("python", "many"), []).append((many, engine))
            for input_base, output_base, text in INT_INPUTS:
                ours, theirs = (float(x) for x in subprocess.run(
                    [options.python, "-c", PYTHON_TIMING, "int", text, input_base, output_base],
                    check=True, capture_output=True, text=True, cwd=work).stdout.split())
                rows.setdefault(("int", (input_base, output_base, text)), []).append((ours, theirs))

    print(f"ns a call, each round's two figures measured one after the other; "
          f"{options.rounds} rounds, the median ratio and the range")
    print("| what | input | ns, by round | against | ns, by round | ratio |")
    print("|---|---|---:|---|---:|---:|")
    names = {"js": ("JavaScript `convert`", "native software engine"),
             "parseInt": ("JavaScript `convert`", "`parseInt(...).toString(...)`"),
             "int": ("Python `convert`", "`int(text, base)`")}
    for (kind, case), pairs in rows.items():
        ours = " / ".join(f"{a:.0f}" for a, _ in pairs)
        theirs = " / ".join(f"{b:.0f}" for _, b in pairs)
        ratio = ratio_range([a / b for a, b in pairs])
        if kind == "python":
            what, against, shown = (("Python `convert`", "`numerant_convert` in C", label("10", "2", "14.5"))
                                    if case == "one" else
                                    ("Python `convert_many`, a number", "the engine's own loop",
                                     "200,000 decimals 10 to 2"))
        else:
            what, against = names[kind]
            shown = label(*case)
        print(f"| {what} | {shown} | {ours} | {against} | {theirs} | {ratio} |")
    shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
