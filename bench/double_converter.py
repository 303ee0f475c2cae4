#!/usr/bin/env python3
"""A plain converter in Python doubles, for comparison: the same algorithm
as numerant (digits read into a double, integer part by division, fraction
by multiplication, at most 71 fraction digits), without the extended
precision. Usage: double_converter.py INPUT_BASE OUTPUT_BASE NUMBER..."""
import math
import sys

ALPHABET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def convert(text, input_base, output_base):
    negative = text.startswith("-")
    text = text.lstrip("+-")
    integer_text, _, fraction_text = text.partition(".")
    integer = 0.0
    for k, ch in enumerate(reversed(integer_text)):
        integer += float(input_base) ** k * int(ch, 36)
    fraction = 0.0
    for i, ch in enumerate(fraction_text, 1):
        fraction += float(input_base) ** -i * int(ch, 36)
    digits = ""
    while True:
        quotient = math.floor(integer / output_base)
        digits = ALPHABET[int(integer - output_base * quotient)] + digits
        integer = quotient
        if integer <= 0:
            break
    fraction_digits = ""
    while fraction != 0 and len(fraction_digits) < 71:
        fraction *= output_base
        d = int(fraction)
        fraction_digits += ALPHABET[d] if d < 36 else "#"
        fraction -= d
    result = ("-" if negative else "") + digits
    return result + ("." + fraction_digits if fraction_digits else "")


def main():
    input_base, output_base = int(sys.argv[1]), int(sys.argv[2])
    lines = []
    for text in sys.argv[3:]:
        lines.append(f"({input_base}) : {text} -> ({output_base}) : "
                     f"{convert(text, input_base, output_base)}\n")
    sys.stdout.write("".join(lines))


if __name__ == "__main__":
    main()
