#!/usr/bin/env python3
"""Whole-process timings: numerant's three builds against bc and a plain
Python converter, on 10,000 random decimals (0 to 999999 with 1 to 6
fraction digits, fixed seed) to base 2 and to base 16, and against two
floors: a static program that does nothing (start-up), and two that
receive the same arguments and write as many bytes in the same 512-byte
blocks without converting: the I/O floor, which reads its precomputed
output from a file first, and the write floor, which reads nothing (its
blocks from one static block), as numerant reads nothing but its arguments;
then, where valgrind is installed, numerant-186's instructions a number.

Usage: bench/compare.py [BUILD_DIR] [--soft-build DIR] [--also NAME=PROGRAM]...
                        [--runs N] [--rounds R]
Every program is started with posix_spawn and its exact argument vector (no
shell), from a copy of it made for the run, standard output to /dev/null,
and timed by the CPU time the kernel counted for it (user and system, from
wait4). A round runs the programs N times each, alternating, and takes the
medians; the tables show the range of R rounds. --soft-build adds that
build's numerant-186 (the software arithmetic) to every table, --also any
other program (an older numerant, say) under the name given."""
import argparse
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def numbers(count=10000, seed=20261222):
    rng = random.Random(seed)
    result = []
    for _ in range(count):
        places = rng.randint(1, 6)
        result.append(f"{rng.randint(0, 999999)}.{rng.randint(0, 10 ** places - 1):0{places}d}")
    return result


def cpu_time(argv, stdin_path=None, env=None):
    """The CPU seconds (user and system) the process used, from wait4."""
    null = os.open(os.devnull, os.O_WRONLY)
    source = os.open(stdin_path or os.devnull, os.O_RDONLY)
    actions = [(os.POSIX_SPAWN_DUP2, source, 0), (os.POSIX_SPAWN_DUP2, null, 1)]
    pid = os.posix_spawn(argv[0], argv, env or os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    os.close(null)
    os.close(source)
    if os.waitstatus_to_exitcode(status) < 0:
        raise RuntimeError(f"{argv[0]} died")
    return usage.ru_utime + usage.ru_stime


def medians(programs, runs):
    """programs: name -> (argv, stdin, env). Runs alternate; medians in ms."""
    times = {name: [] for name in programs}
    for _ in range(runs):
        for name, (argv, stdin, env) in programs.items():
            times[name].append(cpu_time(argv, stdin, env))
    return {name: statistics.median(t) * 1000 for name, t in times.items()}


def span(values, digits=2):
    low, high = min(values), max(values)
    return f"{low:.{digits}f}" if f"{low:.{digits}f}" == f"{high:.{digits}f}" else \
        f"{low:.{digits}f}-{high:.{digits}f}"


def instructions_a_number(valgrind, program, base, values):
    """callgrind's count for all the numbers less its count for the first
    alone (start-up), over the numbers past the first."""
    def refs(args):
        report = subprocess.run([valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null",
                                 program] + args, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True).stderr
        return int(re.search(r"refs:\s+([\d,]+)", report).group(1).replace(",", ""))
    return (refs(["10", base] + values) - refs(["10", base, values[0]])) / (len(values) - 1)


def copied(program, work):
    """A copy of the program in the work folder, written there byte by byte.
    Every program timed runs from such a copy: a program as the linker
    wrote it started here up to 0.04 ms slower than a copy of it (about 10%
    of a start-up), by an amount that differs from file to file."""
    folder = tempfile.mkdtemp(dir=work)
    copy = os.path.join(folder, os.path.basename(program))
    shutil.copyfile(program, copy)
    os.chmod(copy, 0o755)
    return copy


def compile_c(source, output):
    cc = shutil.which("cc") or shutil.which("gcc")
    subprocess.run([cc, "-O2", "-static", "-o", output, source], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--soft-build")
    parser.add_argument("--also", action="append", default=[])
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--rounds", type=int, default=3)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    work = tempfile.mkdtemp(prefix="numerant-bench-")
    floor = os.path.join(work, "io_floor")
    write_floor = os.path.join(work, "write_floor")
    nothing = os.path.join(work, "do_nothing")
    compile_c(os.path.join(HERE, "io_floor.c"), floor)
    compile_c(os.path.join(HERE, "write_floor.c"), write_floor)
    compile_c(os.path.join(HERE, "do_nothing.c"), nothing)
    floor, write_floor = copied(floor, work), copied(write_floor, work)
    nothing = copied(nothing, work)
    values = numbers()
    python = shutil.which("python3")
    bc = shutil.which("bc")
    programs_of = {f"numerant-{b}": f"{build}/numerant-{b}" for b in ("8086", "186", "287")
                   if os.path.exists(f"{build}/numerant-{b}")}
    if options.soft_build:
        programs_of["numerant-186, software"] = os.path.join(os.path.abspath(options.soft_build),
                                                            "numerant-186")
    for also in options.also:
        name, _, path = also.partition("=")
        programs_of[name] = os.path.abspath(path)
    programs_of = {name: copied(path, work) for name, path in programs_of.items()}

    rounds = {base: [] for base in ("2", "16")}
    for base in rounds:
        expected = os.path.join(work, f"out{base}")
        with open(expected, "wb") as out:
            # (Its status is the count converted, modulo 256: not 0.)
            subprocess.run([f"{build}/numerant-186", "10", base] + values, stdout=out)
        bc_input = os.path.join(work, f"bc{base}")
        with open(bc_input, "w") as f:
            f.write(f"obase={base}\n" + "\n".join(values) + "\n")
        programs = {name: ([path, "10", base] + values, None, None)
                    for name, path in programs_of.items()}
        programs["I/O floor"] = ([floor, "10", base] + values, None,
                                 dict(os.environ, FLOOR_OUTPUT=expected))
        programs["write floor"] = ([write_floor, "10", base] + values, None,
                                   dict(os.environ, FLOOR_BYTES=str(os.path.getsize(expected))))
        programs["python3 doubles"] = ([python, os.path.join(HERE, "double_converter.py"), "10",
                                        base] + values, None, None)
        if bc:
            programs["bc"] = ([bc, "-q"], bc_input, None)
        for _ in range(options.rounds):
            rounds[base].append(medians(programs, options.runs))

    startup_programs = {"do-nothing (static)": ([nothing], None, None)}
    for name, path in programs_of.items():
        startup_programs[f"{name}, one number"] = ([path, "10", "2", "14.5"], None, None)
    startup = [medians(startup_programs, options.runs * 20) for _ in range(options.rounds)]

    print(f"10,000 numbers: CPU ms, the medians of {options.runs} alternating runs, the range of "
          f"{options.rounds} rounds; each ratio taken within a round")
    print("| program | to base 2 | ratio to the I/O floor | to the write floor | to base 16 "
          "| ratio to the I/O floor | to the write floor |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for name in rounds["2"][0]:
        cells = []
        for base in ("2", "16"):
            cells.append(span([r[name] for r in rounds[base]]))
            cells.append(span([r[name] / r["I/O floor"] for r in rounds[base]]))
            cells.append(span([r[name] / r["write floor"] for r in rounds[base]]))
        print(f"| {name} | " + " | ".join(cells) + " |")
    print()
    print(f"start-up: CPU ms, the medians of {options.runs * 20} runs, the range of "
          f"{options.rounds} rounds")
    print("| program | ms | ratio to do-nothing |")
    print("|---|---:|---:|")
    for name in startup[0]:
        print(f"| {name} | {span([r[name] for r in startup], 3)} | "
              f"{span([r[name] / r['do-nothing (static)'] for r in startup])} |")

    valgrind = shutil.which("valgrind")
    if valgrind:
        print()
        print("instructions a number (callgrind: the 10,000 numbers less the first alone, over "
              "9,999)")
        print("| program | to base 2 | to base 3 | to base 16 | to base 36 |")
        print("|---|---:|---:|---:|---:|")
        for name, path in programs_of.items():
            if not name.startswith("numerant-186"):
                continue
            counts = [instructions_a_number(valgrind, path, base, values)
                      for base in ("2", "3", "16", "36")]
            print(f"| {name} | " + " | ".join(f"{c:,.0f}" for c in counts) + " |")
    shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
