#!/usr/bin/env python3
"""Whole processes on four kinds of input, the programs given run
alternately, each from a copy made for the run (compare.copied): each
kind's CPU time (user and system, from wait4), the median of the runs of a
round, over several rounds (the range), and the ratio of every program to
the first; with valgrind, each program's instructions for the whole run of
each kind.

    python3 bench/four_kinds.py x87=build/numerant-186 soft=build-soft/numerant-186

With --pairs the programs are pairs, each ratio the second of a pair to the
first (x87 and software, now and before, say).

The kinds: 1,000 base-3 fractions ("0." and 70 digits) to base 36; 1,000
81-digit base-36 integers to base 3; 1,000 mixed decimals (1 to 9 integer
and 1 to 9 fraction digits, a tenth negative) to base 7; the 10,000
decimals of compare.py to base 2.
"""
import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compare  # noqa: E402

DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def kinds():
    rng = random.Random(7)
    fractions = ["0." + "".join(rng.choice("012") for _ in range(70)) for _ in range(1000)]
    integers = ["".join(rng.choice(DIGITS) for _ in range(81)) for _ in range(1000)]
    mixed = []
    for _ in range(1000):
        whole = "".join(rng.choice(DIGITS[:10]) for _ in range(rng.randint(1, 9)))
        part = "".join(rng.choice(DIGITS[:10]) for _ in range(rng.randint(1, 9)))
        mixed.append(("-" if rng.random() < 0.1 else "") + whole + "." + part)
    return [("base-3 fractions to 36", ["3", "36"] + fractions),
            ("base-36 integers to 3", ["36", "3"] + integers),
            ("mixed decimals to 7", ["10", "7"] + mixed),
            ("10,000 decimals to 2", ["10", "2"] + compare.numbers())]


def instructions(valgrind, argv):
    report = subprocess.run([valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
    return int(re.search(r"refs:\s+([\d,]+)", report).group(1).replace(",", ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("programs", nargs="+", help="NAME=PATH; the first is the baseline")
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--pairs", action="store_true")
    options = parser.parse_args()
    work = tempfile.mkdtemp(prefix="numerant-bench-")
    programs = {name: compare.copied(path, work)
                for name, path in (p.split("=", 1) for p in options.programs)}
    names = list(programs)
    if options.pairs:
        ratios = [(names[i + 1], names[i]) for i in range(0, len(names) - 1, 2)]
    else:
        ratios = [(name, names[0]) for name in names[1:]]
    valgrind = shutil.which("valgrind")
    print("| input | " + " | ".join(f"{n} CPU ms" for n in names) + " | " +
          " | ".join(f"{a} / {b}" for a, b in ratios) +
          (" | instructions, " + " / ".join(names) if valgrind else "") + " |")
    print("|---|" + "---:|" * (len(names) + len(ratios) + (1 if valgrind else 0)))
    for title, arguments in kinds():
        rounds = []
        for _ in range(options.rounds):
            times = {name: [] for name in names}
            for _ in range(options.runs):
                for name in names:
                    times[name].append(compare.cpu_time([programs[name]] + arguments))
            rounds.append({name: statistics.median(t) * 1000 for name, t in times.items()})
        cells = [compare.span([r[n] for r in rounds]) for n in names]
        cells += [compare.span([r[a] / r[b] for r in rounds]) for a, b in ratios]
        if valgrind:
            counts = [instructions(valgrind, [programs[n]] + arguments) / 1e6 for n in names]
            cells.append(" / ".join(f"{c:.2f} M" for c in counts))
        print(f"| {title} | " + " | ".join(cells) + " |")
    shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
