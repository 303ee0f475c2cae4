#!/usr/bin/env python3
"""Two programs, the same bytes: runs each pair OLD=NEW on the same random
command lines and compares standard output, standard error and the exit
status, for a change that must not move a byte (an older build against
this one, say).

    python3 bench/same_bytes.py --lines 100000 \\
        OLD/build/numerant-186=build/numerant-186 OLD/build/numerant-8086=build/numerant-8086

Prints each pair's count of command lines and of those that differ, and
the first few that do; exits 1 if any does. The command lines (a fixed
seed): two bases, mostly valid, now and then out of range or not a number,
then 1 to 40 numbers of every kind the program meets, short ones most
often (signs, radix points, every base's digits in both cases, texts past
81 characters, a character that is no digit), and now and then many more
numbers, so that lines cross the output's 512-byte blocks.
"""
import argparse
import multiprocessing
import random
import subprocess
import sys

DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def number(rng, base):
    kind = rng.random()
    if kind < 0.05:
        return rng.choice(["", "-", "+", ".", "-.", "1..2", "1.2.3.4", "0", "-0", "+0."])
    length = rng.randint(1, 6) if kind < 0.7 else rng.randint(1, 90)
    digits = DIGITS[:base] if rng.random() < 0.5 else DIGITS[:base].lower()
    text = "".join(rng.choice(digits) for _ in range(length))
    if rng.random() < 0.6:
        at = rng.randint(0, len(text))
        text = text[:at] + "." + text[at:]
    if rng.random() < 0.2:
        text = rng.choice("-+") + text
    if rng.random() < 0.03:
        at = rng.randint(0, len(text))
        text = text[:at] + rng.choice("!Z_ \x7f\u00e9") + text[at:]
    return text


def command_line(rng):
    def base():
        roll = rng.random()
        if roll < 0.03:
            return rng.choice(["0", "1", "37", "-2", "x", "", "10.0", "65546"])
        return str(rng.randint(2, 36))

    input_base, output_base = base(), base()
    in_base = int(input_base) if input_base.isdigit() and 2 <= int(input_base) <= 36 else 10
    count = rng.randint(1, 40) if rng.random() < 0.95 else rng.randint(100, 300)
    return [input_base, output_base] + [number(rng, in_base) for _ in range(count)]


def run(program, arguments):
    done = subprocess.run([program] + arguments, capture_output=True)
    return done.returncode, done.stdout, done.stderr


def compare(job):
    pairs, seed, lines = job
    rng = random.Random(seed)
    differing = {pair: [] for pair in pairs}
    for _ in range(lines):
        arguments = command_line(rng)
        for old, new in pairs:
            if run(old, arguments) != run(new, arguments):
                differing[(old, new)].append(arguments)
    return differing


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("pairs", nargs="+", metavar="OLD=NEW")
    parser.add_argument("--lines", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=20270104)
    parser.add_argument("--jobs", type=int, default=multiprocessing.cpu_count())
    options = parser.parse_args()
    pairs = [tuple(pair.split("=", 1)) for pair in options.pairs]
    chunks = 200
    jobs = [(pairs, options.seed * 1000 + k, options.lines // chunks + (k < options.lines % chunks))
            for k in range(chunks)]
    differing = {pair: [] for pair in pairs}
    with multiprocessing.Pool(options.jobs) as pool:
        for part in pool.imap_unordered(compare, jobs):
            for pair, found in part.items():
                differing[pair].extend(found)
    failed = False
    for pair in pairs:
        found = differing[pair]
        print(f"{pair[0]} = {pair[1]}: {options.lines} command lines, {len(found)} differ")
        for arguments in found[:3]:
            print("  " + " ".join(repr(a) for a in arguments)[:300])
        failed = failed or bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
