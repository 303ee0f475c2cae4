"""The module's functions on tables of cases: conversions, refusals with
their attributes and messages, the program in a function, and every kind of
bad argument, each a clear error and no crash."""

import functools
import os
import re
import subprocess
import sys
import tracemalloc
from pathlib import Path

import numpy
import pytest

import numerant

D = ("\nDigits in Input number must be between zero and (Input base - 1).\n", "Invalid digit(s).\n")
P1 = "There are too many radix points in this input value.\n"
P2 = "\nThere are too many radix points in this input value.\n"


def _conversions():
    """The conversions every binding's tests check, one a line: the input
    base, the output base, the number text and the digits, tab-separated."""
    table = Path(__file__).resolve().parents[2] / "tests" / "cases" / "conversions.tsv"
    for line in table.read_text().splitlines():
        if line and not line.startswith("#"):
            input_base, output_base, text, digits = line.split("\t")
            yield text, int(input_base), int(output_base), digits


CONVERSIONS = list(_conversions())


def test_the_shared_conversions_are_there():
    assert len(CONVERSIONS) > 30


@pytest.mark.parametrize("text, input_base, output_base, digits", CONVERSIONS)
def test_conversions(text, input_base, output_base, digits):
    assert numerant.convert(text, input_base, output_base) == digits
    assert numerant.convert_many([text], input_base, output_base) == [digits]


@pytest.mark.parametrize("text, input_base, output_base, expected", [
    ("5", 1, 10, dict(reason="input-base", messages=("Invalid base supplied for Input Number.\n",))),
    ("5", 10, 0, dict(reason="output-base", messages=("Invalid base supplied for Output Number.\n",))),
    ("12A", 10, 2, dict(reason="digit", messages=D, position=2, character="A")),
    ("1.9", 8, 2, dict(reason="digit", messages=D, position=2, character="9")),
    ("+-1", 10, 2, dict(reason="digit", messages=D, position=1, character="-")),
    # Positions count the str's characters, whatever UTF-8 needs.
    ("é1x", 10, 2, dict(reason="digit", messages=D, position=0, character="é")),
    ("1😀2", 10, 2, dict(reason="digit", messages=D, position=1, character="😀")),
    ("1\ud800", 10, 2, dict(reason="digit", messages=D, position=1, character="\ud800")),
    ("1\x002", 10, 2, dict(reason="digit", messages=D, position=1, character="\x00")),
    ("1.2.3", 10, 2, dict(reason="radix-points", messages=(P2,), radix_points=2)),
    ("1.2.3.4.5", 10, 2, dict(reason="radix-points", messages=(P1, P1, P2), radix_points=4,
                               surplus_radix_points=2)),
    ("1.2.3.X", 10, 2, dict(reason="digit", messages=(P1, *D), position=6, character="X")),
    ("1" * 82, 10, 2, dict(reason="length", length=82,
                           messages=("There are too many characters in this input value (at most 81).\n",))),
])
def test_refusals_carry_the_reason_and_the_programs_messages(text, input_base, output_base, expected):
    with pytest.raises(numerant.Refused) as caught:
        numerant.convert(text, input_base, output_base)
    refusal = caught.value
    assert isinstance(refusal, ValueError)
    for name, value in expected.items():
        assert getattr(refusal, name) == value, name
    words = " ".join(m.strip() for m in expected["messages"]).replace(
        P1.strip() + " " + P1.strip() + " " + P1.strip(), P1.strip() + " (3 times)")
    digit = f"{expected['character']!r} at index {expected['position']}: " if "position" in expected else ""
    shown = repr(text) if len(text) <= 40 else f"{text[:40]!r}... ({len(text)} characters)"
    assert str(refusal) == (f"cannot convert {shown} from base {input_base} to base {output_base}: "
                            f"{digit}{words}")
    assert (refusal.text, refusal.input_base, refusal.output_base) == (text, input_base, output_base)
    assert numerant.convert_many([text, "1"], 10, 2)[1] == "1"


@pytest.mark.parametrize("base", [1, 37, 0, -1, 65546, 65538, 2**31 + 10, 2**64 + 10, 10**100, -(2**70)])
def test_a_base_outside_2_to_36_is_refused_never_wrapped(base):
    with pytest.raises(numerant.Refused) as caught:
        numerant.convert("1", base, 2)
    assert caught.value.reason == "input-base"
    with pytest.raises(numerant.Refused) as caught:
        numerant.convert("1", 10, base)
    assert caught.value.reason == "output-base"
    with pytest.raises(ValueError):
        numerant.convert_many(["1"], base, 2)


def test_bases_by_keyword_and_by_index_as_int_takes_them():
    assert numerant.convert("ff", input_base=16, output_base=10) == "255"
    assert numerant.convert("ff", 16, output_base=10) == "255"
    assert functools.partial(numerant.convert, input_base=16, output_base=10)("ff") == "255"
    assert numerant.convert_many(["ff", "g"], input_base=16, output_base=10) == ["255", None]
    # Any integer with __index__, as int("ff", numpy.int64(16)) takes it.
    for base in [numpy.int64(16), numpy.uint8(16), numpy.int16(16)]:
        assert numerant.convert("ff", base, base) == "FF" and int("ff", base) == 255
    assert numerant.convert_many(["ff"], numpy.int32(16), numpy.int64(2)) == ["11111111"]
    with pytest.raises(numerant.Refused) as caught:
        numerant.convert("1", numpy.int64(37), 2)
    assert caught.value.reason == "input-base"


@pytest.mark.parametrize("call, error", [
    (lambda: numerant.convert("1", 10, 2, 3), "takes 3 arguments"),
    (lambda: numerant.convert("1", 10), "missing its argument output_base"),
    (lambda: numerant.convert("1", output_base=2), "missing its argument input_base"),
    (lambda: numerant.convert("1", 10, input_base=2), "multiple values for argument 'input_base'"),
    (lambda: numerant.convert("1", 10, base=2), "unexpected keyword argument 'base'"),
    # The number is positional only, as int's is.
    (lambda: numerant.convert(text="1", input_base=10, output_base=2), "unexpected keyword"),
    (lambda: numerant.convert_many(texts=["1"], input_base=10, output_base=2),
     "positional-only arguments passed as keyword arguments: 'texts'"),
])
def test_arguments_that_do_not_bind_are_a_type_error(call, error):
    with pytest.raises(TypeError, match=error):
        call()


@pytest.mark.parametrize("base", [10.0, "10", b"10", None, True, numpy.bool_(True), 10j, [10],
                                  numpy.float64(10)])
def test_a_base_that_is_not_an_int_is_a_type_error(base):
    with pytest.raises(TypeError, match="base must be an int"):
        numerant.convert("1", base, 2)
    with pytest.raises(TypeError, match="base must be an int"):
        numerant.convert("1", 10, base)
    with pytest.raises(TypeError):
        numerant.convert_many(["1"], 10, base)


@pytest.mark.parametrize("text", [b"14.5", bytearray(b"1"), None, 14.5, 7, ["1"]])
def test_a_number_that_is_not_a_str_is_a_type_error(text):
    with pytest.raises(TypeError, match="must be a str"):
        numerant.convert(text, 10, 2)


def test_str_subclasses_and_long_texts():
    class Text(str):
        pass

    assert numerant.convert(Text("ff"), 16, 10) == "255"
    with pytest.raises(numerant.Refused) as caught:
        numerant.convert("1" * (1 << 20), 10, 2)
    assert caught.value.length == 1 << 20
    with pytest.raises(TypeError):
        numerant.convert("1", 10)
    with pytest.raises(TypeError):
        numerant.convert_many(["1", b"1"], 10, 2)


def test_run_writes_what_the_program_writes():
    assert numerant.run(["10", "2", "7", "FF", "3"]) == (
        "(10) : 7 -> (2) : 111\n(10) : FF -> ?\n(10) : 3 -> (2) : 11\n",
        "".join(D) + "Error converting number FF\n\n",
        2)
    help_text = numerant.run(["10", "2"], program_name="C:\\DOS\\NUMERANT.EXE")
    assert help_text.status == 0 and help_text.stderr == ""
    assert help_text.stdout.startswith(f"numerant {numerant.version}\n")
    assert "Usage : NUMERANT.EXE [Input base]" in help_text.stdout
    assert help_text.stdout.endswith(" " * 12 + "NUMERANT.EXE 10 2 14.5 2.25\n")
    assert numerant.run(["10", "2", *["1"] * 256]).status == 0
    assert numerant.run(["10", "2", *["1"] * 257]).status == 1
    assert numerant.run([" 16abc", "65546", "ff"]).stdout == "(16) : ff -> (10) : 255\n"
    assert numerant.run(["10", "2", "é"]).stdout == "(10) : é -> ?\n"
    # An argument as sys.argv holds a byte that is not UTF-8.
    assert numerant.run(["10", "2", "\udce9"]).stdout == "(10) : \udce9 -> ?\n"


@pytest.mark.parametrize("args, error", [
    ("10 2 5", TypeError), (b"10", TypeError), (["10", 2, "5"], TypeError), (None, TypeError),
    (["10", "2", "5\0"], ValueError), (["10", "2", "\ud800"], UnicodeEncodeError),
])
def test_run_refuses_what_no_command_line_can_hold(args, error):
    with pytest.raises(error):
        numerant.run(args)
    with pytest.raises(TypeError):
        numerant.run(["10"], program_name=7)


# An argument is named as the caller wrote it, args[i] from 0, as
# JavaScript's run names it.
def test_run_names_a_bad_argument_by_its_index():
    with pytest.raises(TypeError, match=r"^args\[0\] must be a str, not int$"):
        numerant.run([10, "2"])
    with pytest.raises(ValueError, match=r"^args\[2\] holds a zero character"):
        numerant.run(["10", "2", "5\0"])
    with pytest.raises(TypeError, match=r"^program_name must be a str"):
        numerant.run(["10"], program_name=7)


def test_the_module_ships_no_benchmark_hook_and_sees_only_the_public_interface():
    assert not hasattr(numerant._numerant, "time_engine")
    binding = Path(__file__).resolve().parents[1] / "src" / "binding" / "_numerant.cpp"
    included = re.findall(r'^#include ([<"][^>"]+[>"])', binding.read_text(), re.MULTILINE)
    assert included and all(name in ("<Python.h>", "<numerant/convert.h>", "<numerant/run.h>")
                            or re.fullmatch(r"<[a-z_]+>", name) for name in included), included


def test_the_version_and_the_arithmetic():
    assert numerant.version.count(".") == 2
    assert numerant.__version__ == numerant.version
    # NUMERANT_EXPECT_ARITHMETIC: the arithmetic the build under test was made with.
    assert numerant.arithmetic == os.environ.get("NUMERANT_EXPECT_ARITHMETIC", numerant.arithmetic)
    assert numerant.arithmetic in ("x87", "software")
    assert sys.modules["numerant"].__file__.endswith("__init__.py")


# A refusal's line names the number, its bases and, for a digit, the
# character and its index, then gives the program's words; a sentence
# repeated stands once with its count.
@pytest.mark.parametrize("text, input_base, output_base, line", [
    ("12A", 10, 2, "cannot convert '12A' from base 10 to base 2: 'A' at index 2: Digits in Input "
                   "number must be between zero and (Input base - 1). Invalid digit(s)."),
    ("1.2.3.4.5.6", 10, 2, "cannot convert '1.2.3.4.5.6' from base 10 to base 2: There are too "
                           "many radix points in this input value. (4 times)"),
    ("7", 37, 2, "cannot convert '7' from base 37 to base 2: Invalid base supplied for Input Number."),
    ("9" * 90, 10, 2, "cannot convert '" + "9" * 40 + "'... (90 characters) from base 10 to base 2: "
                      "There are too many characters in this input value (at most 81)."),
])
def test_a_refusals_line_names_the_number(text, input_base, output_base, line):
    with pytest.raises(numerant.Refused) as caught:
        numerant.convert(text, input_base, output_base)
    assert str(caught.value) == line


def test_a_refusal_of_ten_million_radix_points_costs_a_pointer_a_point():
    # Each surplus radix point has its message: the same str each time, and
    # the one-line form says how many there are. 10^7 points in a text of
    # 10^7 bytes: the messages' tuple of pointers, 8 bytes a point, and not
    # a copy of the message (about 100 bytes) for each.
    text = "." * 10_000_000 + "X"
    tracemalloc.start()
    try:
        with pytest.raises(numerant.Refused) as caught:
            numerant.convert(text, 10, 2)
        peak = tracemalloc.get_traced_memory()[1]
    finally:
        tracemalloc.stop()
    refusal = caught.value
    assert refusal.reason == "digit" and refusal.surplus_radix_points == 9_999_998
    assert len(refusal.messages) == 9_999_998 + 2
    assert set(refusal.messages[:9_999_998]) == {P1}
    assert refusal.messages[9_999_998:] == D
    assert str(refusal).endswith(": 'X' at index 10000000: " + P1.strip() + " (9999998 times) "
                                 + " ".join(m.strip() for m in D))
    assert peak < 12 * len(text)
    del refusal, caught
    # 81 radix points: the sentence once, with its count (79 surplus and
    # the refusal's own, the same words).
    with pytest.raises(numerant.Refused) as caught:
        numerant.convert("." * 81, 10, 2)
    assert str(caught.value).endswith(": " + P1.strip() + " (80 times)")


# run takes memory in proportion to what the program writes: 200,000
# numbers of 81 characters write 45 MB, and run well within 500 MB of
# address space (it once asked for the most each could write, 1.15 GB).
def test_run_takes_memory_in_proportion_to_its_output():
    code = (
        "import resource, numerant\n"
        "resource.setrlimit(resource.RLIMIT_AS, (500 << 20, 500 << 20))\n"
        "result = numerant.run(['36', '10', *['+' + 'Z' * 80] * 200_000])\n"
        "print(len(result.stdout), len(result.stderr), result.status)\n")
    ran = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=False)
    assert ran.returncode == 0, ran.stderr[-400:]
    assert ran.stdout.split() == [str(225 * 200_000), "0", str(200_000 % 256)]


@pytest.mark.parametrize("text, digits", [("", "0"), ("-", "-0"), ("+", "0"), (".", "0")])
def test_the_empty_text_and_a_lone_sign_are_zero_as_in_the_program(text, digits):
    assert numerant.convert(text, 10, 2) == digits
    assert numerant.run(["10", "2", text]).stdout == f"(10) : {text} -> (2) : {digits}\n"
