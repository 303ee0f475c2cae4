"""The module against the native numerant-186 on over 100,000 random
numbers in every pair of bases, a few refused, and in the power-of-two
bases numbers whose digits the x87's ties to even decide: the bytes of
standard output and standard error built from convert's results and
refusals, and those of run, equal the program's; convert_many gives the
same digits."""

import os
import pty
import random
import subprocess
import sys

import numerant
from conftest import random_number, spoiled, tie_number

# Numbers in each pair of bases: 82, over 100,000 in all; fewer where a
# run asks (NUMERANT_PYTHON_PER_PAIR), as the check of the other Python
# versions does, whose question is the binding's, not the engine's.
PER_PAIR = int(os.environ.get("NUMERANT_PYTHON_PER_PAIR", "82"))
POWERS_OF_TWO = (2, 4, 8, 16, 32)


def expected_streams(input_base, output_base, numbers):
    stdout, stderr, converted = [], [], 0
    for text in numbers:
        try:
            digits = numerant.convert(text, input_base, output_base)
        except numerant.Refused as refusal:
            stderr.extend(refusal.messages)
            stdout.append(f"({input_base}) : {text} -> ?\n")
            stderr.append(f"Error converting number {text}\n\n")
        else:
            stdout.append(f"({input_base}) : {text} -> ({output_base}) : {digits}\n")
            converted += 1
    return "".join(stdout), "".join(stderr), converted % 256


def test_every_pair_of_bases_agrees_with_the_native_program(reference):
    rng = random.Random(20261222)
    compared = ties = 0
    for input_base in range(2, 37):
        for output_base in range(2, 37):
            numbers = []
            for i in range(PER_PAIR):
                tie = input_base in POWERS_OF_TWO and i % 4 == 0
                text = tie_number(rng, input_base) if tie else random_number(rng, input_base)
                numbers.append(spoiled(rng, text) if rng.randrange(25) == 0 else text)
                ties += tie
            args = [str(input_base), str(output_base), *numbers]
            native = subprocess.run([reference, *args], capture_output=True, text=True, check=False)
            where = f"numerant {' '.join(args)}"
            stdout, stderr, status = expected_streams(input_base, output_base, numbers)
            assert stdout == native.stdout, f"convert differs from numerant-186 on standard output in {where}"
            assert stderr == native.stderr, f"convert differs from numerant-186 on standard error in {where}"
            assert status == native.returncode, where
            assert numerant.run(args) == (native.stdout, native.stderr, native.returncode), where
            many = numerant.convert_many(numbers, input_base, output_base)
            lines = native.stdout.splitlines()
            assert many == [None if line.endswith(" -> ?") else line.rsplit(" : ", 1)[1]
                            for line in lines], where
            compared += len(numbers)
    assert compared >= 1225 * PER_PAIR and ties >= 3000 * PER_PAIR // 82, (compared, ties)


# `python -m numerant` is the program: numerant-186's bytes on each stream
# and its exit status, for the help, conversions, refusals and a bad base.
def test_python_dash_m_numerant_is_the_program(reference):
    rng = random.Random(186)
    command_lines = [[], ["10"], ["10", "2", "14.5", "2.25"], ["10", "2", "12A", "1.2.3", "7"],
                     ["37", "2", "1"], ["10", "2", "1" * 82, "-0.1"]]
    command_lines += [["36", "3"] + [random_number(rng, 36) for _ in range(300)]]
    for args in command_lines:
        module = subprocess.run([sys.executable, "-m", "numerant", *args], capture_output=True,
                                check=False)
        native = subprocess.run(["numerant", *args], executable=reference, capture_output=True,
                                check=False)
        assert (module.stdout, module.stderr, module.returncode) == (
            native.stdout, native.stderr, native.returncode), args[:4]


def on_a_terminal(command, executable=None):
    """What a command writes on a terminal that is both its standard output
    and its standard error, in the order it writes it, and its status."""
    main, terminal = pty.openpty()
    process = subprocess.Popen(command, executable=executable, stdout=terminal, stderr=terminal)
    os.close(terminal)
    seen = b""
    while True:
        try:
            chunk = os.read(main, 65536)
        except OSError:  # the terminal's other end closed
            break
        if not chunk:
            break
        seen += chunk
    os.close(main)
    return seen, process.wait()


# On a terminal, each message stands beside its number, as numerant-186
# writes them: the order of the two streams' writes, not only their bytes.
def test_python_dash_m_numerant_writes_in_the_programs_order(reference):
    for args in (["10", "2", "12A", "7", "1.2.3", "-0.5", "G", "8"], ["37", "2", "1", "2"],
                 ["36", "10", *["Z" * 20, "Z!"] * 20]):
        module = on_a_terminal([sys.executable, "-m", "numerant", *args])
        native = on_a_terminal(["numerant", *args], executable=reference)
        assert module == native, args[:4]

