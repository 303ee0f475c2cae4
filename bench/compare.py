#!/usr/bin/env python3
"""Whole-process timings: numerant's three builds against bc and a plain
Python converter, on 10,000 random decimals (0 to 999999 with 1 to 6
fraction digits, fixed seed) to base 2 and to base 16, and against two
floors: a static program that does nothing (start-up) and one that writes
the same output bytes without converting (I/O).

Usage: bench/compare.py [BUILD_DIR] [--runs N]
Every program is started with posix_spawn and its exact argument vector (no
shell), standard output to /dev/null; the runs alternate between programs
and the table shows medians."""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def numbers(count=10000, seed=20261222):
    rng = random.Random(seed)
    result = []
    for _ in range(count):
        places = rng.randint(1, 6)
        result.append(f"{rng.randint(0, 999999)}.{rng.randint(0, 10 ** places - 1):0{places}d}")
    return result


def spawn_time(argv, stdin_path=None, env=None):
    """Seconds from posix_spawn to the end of waitpid."""
    null = os.open(os.devnull, os.O_WRONLY)
    source = os.open(stdin_path or os.devnull, os.O_RDONLY)
    actions = [(os.POSIX_SPAWN_DUP2, source, 0), (os.POSIX_SPAWN_DUP2, null, 1)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, env or os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(null)
    os.close(source)
    if os.waitstatus_to_exitcode(status) < 0:
        raise RuntimeError(f"{argv[0]} died")
    return elapsed


def medians(programs, runs):
    """programs: name -> (argv, stdin, env). Runs alternate; medians in ms."""
    times = {name: [] for name in programs}
    for _ in range(runs):
        for name, (argv, stdin, env) in programs.items():
            times[name].append(spawn_time(argv, stdin, env))
    return {name: statistics.median(t) * 1000 for name, t in times.items()}


def compile_c(source, output):
    cc = shutil.which("cc") or shutil.which("gcc")
    subprocess.run([cc, "-O2", "-static", "-o", output, source], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=15)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    work = tempfile.mkdtemp(prefix="numerant-bench-")
    floor = os.path.join(work, "io_floor")
    nothing = os.path.join(work, "do_nothing")
    compile_c(os.path.join(HERE, "io_floor.c"), floor)
    compile_c(os.path.join(HERE, "do_nothing.c"), nothing)
    values = numbers()
    python = shutil.which("python3")
    bc = shutil.which("bc")
    builds = [b for b in ("8086", "186", "287") if os.path.exists(f"{build}/numerant-{b}")]

    table = {}
    for base in ("2", "16"):
        expected = os.path.join(work, f"out{base}")
        with open(expected, "wb") as out:
            subprocess.run([f"{build}/numerant-186", "10", base] + values, stdout=out)
        bc_input = os.path.join(work, f"bc{base}")
        with open(bc_input, "w") as f:
            f.write(f"obase={base}\n" + "\n".join(values) + "\n")
        programs = {f"numerant-{b}": ([f"{build}/numerant-{b}", "10", base] + values, None, None)
                    for b in builds}
        programs["I/O floor"] = ([floor, "10", base] + values, None,
                                 dict(os.environ, FLOOR_OUTPUT=expected))
        programs["python3 doubles"] = ([python, os.path.join(HERE, "double_converter.py"), "10",
                                        base] + values, None, None)
        if bc:
            programs["bc"] = ([bc, "-q"], bc_input, None)
        table[base] = medians(programs, options.runs)

    startup = medians({"do-nothing (static)": ([nothing], None, None),
                       "numerant-8086, one number": ([f"{build}/numerant-8086", "10", "2", "14.5"],
                                                     None, None),
                       "numerant-186, one number": ([f"{build}/numerant-186", "10", "2", "14.5"],
                                                    None, None)},
                      options.runs * 20)

    print(f"10,000 numbers, median of {options.runs} alternating runs, ms; ratio to numerant-186")
    print(f"| program | to base 2 | ratio | to base 16 | ratio |")
    print(f"|---|---:|---:|---:|---:|")
    for name in table["2"]:
        cells = []
        for base in ("2", "16"):
            ms = table[base][name]
            cells += [f"{ms:.2f}", f"{ms / table[base]['numerant-186']:.2f}"]
        print(f"| {name} | " + " | ".join(cells) + " |")
    print()
    print(f"start-up, median of {options.runs * 20} runs, ms")
    print("| program | ms | ratio to do-nothing |")
    print("|---|---:|---:|")
    for name, ms in startup.items():
        print(f"| {name} | {ms:.3f} | {ms / startup['do-nothing (static)']:.2f} |")
    shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
