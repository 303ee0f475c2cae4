"""numerant: numbers from any base from 2 to 36 to any other, sign and
fraction included, with the digits of the x87's 80-bit arithmetic.

The same engine as the numerant command-line programs, compiled into this
extension::

    >>> import numerant
    >>> numerant.convert("14.5", 10, 2)
    '1110.1'
    >>> numerant.convert_many(["ff", "G", "7F.C"], 16, 10)
    ['255', None, '127.75']
    >>> numerant.run(["10", "2", "14.5"]).stdout
    '(10) : 14.5 -> (2) : 1110.1\\n'

The text comes first, as in ``int(text, base)``; a refused number raises
:class:`Refused`, a :class:`ValueError`. The digits do not depend on the
calling thread's floating-point environment (its rounding direction,
flush-to-zero, trapped exceptions), whose controls every call gives back as
they were, and the x87's exception flags too (SSE's and the other units'
may gain those of exceptions the thread has masked).
"""

from __future__ import annotations

import sys
from typing import (TYPE_CHECKING, Any, Iterable, Iterator, List, Literal, NamedTuple, Optional,
                    SupportsIndex, Tuple, Union, overload)

from . import _numerant

if TYPE_CHECKING:  # for the types alone: the module itself needs no NumPy
    import numpy
    import numpy.typing

__all__ = ["convert", "convert_many", "run", "Refused", "RunResult", "version", "arithmetic",
           "MAX_NUMBER_LENGTH"]

#: The engine's version, "MAJOR.MINOR.PATCH".
version: str = _numerant.version
__version__: str = version
#: The arithmetic of this build: "x87" (the CPU's own) or "software" (its
#: exact emulation, where there is no x87, or built with NUMERANT_SOFT_FPU=1).
arithmetic: str = _numerant.arithmetic
#: The longest number text that is converted.
MAX_NUMBER_LENGTH: int = _numerant.MAX_NUMBER_LENGTH

#: The exception a refused number raises, a ValueError (made by the
#: extension): its str() is the engine's sentence for the refusal, its
#: fields its attributes (typed in _numerant.pyi).
Refused = _numerant.Refused


def _is_missing(item: object) -> bool:
    """What convert_many takes as a missing number besides None and a float
    NaN: NumPy's NaN of every width, pandas' NA and NaT. Neither library is
    imported here: an item of theirs means it already is."""
    numpy = sys.modules.get("numpy")
    if numpy is not None and isinstance(item, numpy.floating):
        return bool(numpy.isnan(item))
    pandas = sys.modules.get("pandas")
    return pandas is not None and (item is pandas.NA or item is pandas.NaT)


_numerant.set_missing_hook(_is_missing)


# Straight from the extension (typed in _numerant.pyi): no Python frame
# between a caller and the engine. Its documentation is the extension's.
convert = _numerant.convert


def _missing(item: object) -> bool:
    return item is None or (isinstance(item, float) and item != item) or _is_missing(item)


@overload
def convert_many(texts: Union[List[Any], Tuple[Any, ...], Iterator[Any]], /,
                 input_base: SupportsIndex, output_base: SupportsIndex, *,
                 errors: Literal["coerce", "raise"] = "coerce") -> List[Optional[str]]: ...


# An array whose type says its dtype (numpy.asarray(texts, dtype=numpy.str_), an
# annotated one) gives an array of objects; one typed with Any in it
# (numpy.array(texts) as it stands) gives Any, as a Series does (pandas
# ships no types).
@overload
def convert_many(texts: numpy.ndarray[Any, Any], /, input_base: SupportsIndex,
                 output_base: SupportsIndex, *, errors: Literal["coerce", "raise"] = "coerce"
                 ) -> numpy.typing.NDArray[numpy.object_]: ...


@overload
def convert_many(texts: Iterable[object], /, input_base: SupportsIndex,
                 output_base: SupportsIndex, *,
                 errors: Literal["coerce", "raise"] = "coerce") -> Any: ...


def convert_many(texts: Iterable[object], /, input_base: SupportsIndex,
                 output_base: SupportsIndex, *,
                 errors: Literal["coerce", "raise"] = "coerce") -> Any:
    """The digits of each number text of `texts` (any iterable of str), in
    the kind it came in: a pandas Series for a Series (its index, its name
    and, for a "string" column, its dtype kept), a NumPy array of objects of
    the same shape for an array, a list otherwise. A missing number (None,
    NaN, pandas' NA or NaT) stays missing: None in a list, the item itself
    in a Series or an array. A refused number is None with
    errors="coerce" (the default), and raises its Refused with
    errors="raise", as pandas.to_numeric does, with a note naming its
    position among the numbers. A bad base raises Refused
    at once. A str or bytes is no iterable of numbers (TypeError): give a
    list, or call convert.

    A line read from a file keeps its line end, which is no digit: strip
    it, ``convert_many((line.strip() for line in file), 16, 10)``, or split
    the file's text, ``convert_many(file.read().split(), 16, 10)``:

    >>> import io
    >>> file = io.StringIO("ff\\n7F.C\\n")
    >>> convert_many((line.strip() for line in file), 16, 10)
    ['255', '127.75']

    With errors="raise" the Refused of the first refused number says
    which it was, by its position among the numbers, in a note:

    >>> try:
    ...     convert_many(["1A", "1G"], 16, 10, errors="raise")
    ... except Refused as refusal:
    ...     print(refusal)
    ...     print(refusal.__notes__)
    cannot convert '1G' from base 16 to base 10: 'G' at index 1: Digits in Input number must be between zero and (Input base - 1). Invalid digit(s).
    ['the number at position 1 of the numbers given']

    The empty text is a number, zero, and a lone sign is zero with that
    sign, as in the program:

    >>> convert_many(["", "-", "+"], 10, 2)
    ['0', '-0', '0']
    """
    if isinstance(texts, (str, bytes, bytearray)):
        raise TypeError(f"convert_many takes an iterable of number texts, not a "
                        f"{type(texts).__name__}: give a list of them, or call convert")
    if errors not in ("coerce", "raise"):
        raise ValueError(f"errors must be 'coerce' or 'raise', not {errors!r}")
    pandas = sys.modules.get("pandas")
    numpy = sys.modules.get("numpy")
    series = pandas is not None and isinstance(texts, pandas.Series)
    array = not series and numpy is not None and isinstance(texts, numpy.ndarray)
    items: Any = texts
    if array:
        items = texts.ravel()  # type: ignore[attr-defined]
    elif errors == "raise" and not series and not isinstance(texts, (list, tuple)):
        items = list(texts)  # read again below
    digits = _numerant.convert_many(items, input_base, output_base)
    if errors == "coerce" and not (series or array):
        return digits
    if None in digits:
        for i, result in enumerate(digits):
            if result is None:
                item = items.iloc[i] if series else items[i]
                if not _missing(item):
                    if errors == "raise":
                        _raise_at(item, i, input_base, output_base)
                elif series or array:
                    digits[i] = item
    if series:
        dtype = texts.dtype if str(texts.dtype) == "string" else object  # type: ignore[attr-defined]
        return pandas.Series(digits, index=texts.index, name=texts.name,  # type: ignore
                             dtype=dtype)
    if array:
        shaped = numpy.empty(len(digits), dtype=object)
        shaped[:] = digits
        return shaped.reshape(texts.shape)  # type: ignore[attr-defined]
    return digits


def _raise_at(item: Any, position: int, input_base: SupportsIndex,
              output_base: SupportsIndex) -> None:
    """The Refused of the number at `position` of convert_many's numbers,
    with a note that says where it stood (the character's index in its
    text is the Refused's own)."""
    try:
        convert(item, input_base, output_base)
    except Refused as error:
        note = f"the number at position {position} of the numbers given"
        if hasattr(error, "add_note"):
            error.add_note(note)
        else:  # before Python 3.11, the same list
            error.__notes__ = [*getattr(error, "__notes__", []), note]
        raise


class RunResult(NamedTuple):
    """What the program wrote, and its exit status."""

    stdout: str
    stderr: str
    #: The count of numbers converted, modulo 256; 0 after the help text.
    status: int


def run(args: Iterable[str], program_name: str = "numerant") -> RunResult:
    """The program in a function: for the arguments after the program's
    name, exactly what numerant-186 writes on standard output and standard
    error, and its exit status. ``program_name`` is the name the help text
    shows. Arguments are encoded as the system encodes a command line
    on POSIX (UTF-8, with ``surrogateescape``), so those from ``sys.argv``
    pass unchanged; the output is decoded the same way.
    """
    if isinstance(args, (str, bytes)):
        raise TypeError("args must be a sequence of str, not a single str or bytes")
    arguments = [program_name, *args]
    # Each named as the caller wrote it: program_name, or args[i] counted
    # from 0 (as in JavaScript's run).
    for i, argument in enumerate(arguments):
        what = "program_name" if i == 0 else f"args[{i - 1}]"
        if not isinstance(argument, str):
            raise TypeError(f"{what} must be a str, not {type(argument).__name__}")
        if "\0" in argument:
            raise ValueError(f"{what} holds a zero character, which no command line can")
    encoded = tuple(a.encode("utf-8", "surrogateescape") for a in arguments)
    stdout, stderr, status = _numerant.run(encoded)
    return RunResult(stdout.decode("utf-8", "surrogateescape"),
                     stderr.decode("utf-8", "surrogateescape"), status)
