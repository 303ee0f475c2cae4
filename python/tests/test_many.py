"""convert_many over a million numbers, lists, generators, NumPy string
arrays and pandas Series: the same as convert one by one."""

import os
import random
import signal
import threading
import tracemalloc

import numpy
import pandas
import pytest

import numerant
from conftest import random_number, spoiled


def one_by_one(texts, input_base, output_base):
    out = []
    for text in texts:
        try:
            out.append(numerant.convert(text, input_base, output_base))
        except numerant.Refused:
            out.append(None)
    return out


def test_a_million_numbers_equal_convert_one_by_one():
    rng = random.Random(1000000)
    for input_base, output_base, count in [(10, 2, 400_000), (36, 3, 300_000), (16, 10, 300_000)]:
        texts = [spoiled(rng, t) if rng.randrange(20) == 0 else t
                 for t in (random_number(rng, input_base) for _ in range(count))]
        assert numerant.convert_many(texts, input_base, output_base) == one_by_one(
            texts, input_base, output_base)


def test_numpy_arrays_pandas_series_and_generators():
    texts = ["14.5", "ff", "-0.5", "1.2.3", "0.1"]
    expected = one_by_one(texts, 10, 2)
    assert numerant.convert_many(numpy.array(texts), 10, 2).tolist() == expected
    assert numerant.convert_many(numpy.array(texts, dtype=object), 10, 2).tolist() == expected
    assert numerant.convert_many(pandas.Series(texts), 10, 2).tolist() == expected
    assert numerant.convert_many(pandas.Series(texts, dtype="string"), 10, 2).tolist() == [
        pandas.NA if digits is None else digits for digits in expected]
    assert numerant.convert_many((t for t in texts), 10, 2) == expected
    assert numerant.convert_many((), 10, 2) == []


# Missing values stay missing, in object and string columns alike: None,
# a float NaN of Python or of NumPy at every width, pandas' NA and NaT.
MISSING = [None, float("nan"), numpy.nan, numpy.float16("nan"), numpy.float32("nan"),
           numpy.float64("nan"), numpy.longdouble("nan"), pandas.NA, pandas.NaT]


@pytest.mark.parametrize("missing", MISSING, ids=lambda m: f"{type(m).__module__}.{type(m).__name__}")
def test_every_kind_of_missing_value_gives_none(missing):
    assert numerant.convert_many(["7", missing, "8"], 10, 2) == ["111", None, "1000"]
    column = pandas.Series(["7", missing, "8"], dtype=object)
    # In a Series the missing value is kept as it is.
    converted = numerant.convert_many(column, 10, 2)
    assert converted.iloc[0] == "111" and converted.iloc[2] == "1000"
    assert converted.iloc[1] is missing or (missing != missing and converted.iloc[1] != converted.iloc[1])


def test_missing_values_in_a_string_column():
    column = pandas.Series(["ff", None, "G", pandas.NA, "7F.C"], dtype="string")
    assert numerant.convert_many(column, 16, 10).tolist() == ["255", pandas.NA, pandas.NA,
                                                              pandas.NA, "127.75"]
    # A number that is no NaN is still no text.
    for number in [numpy.float32(1.5), numpy.int64(7), 1.5, pandas.Timestamp(0)]:
        with pytest.raises(TypeError, match="number 1 must be a str"):
            numerant.convert_many(["7", number], 10, 2)


# The results in the input's own kind: a Series with its index, name and
# dtype, an array of its shape, a list for any other iterable.
def test_a_series_gives_a_series_and_an_array_an_array():
    column = pandas.Series(["ff", "G", None, "7F.C"], index=[10, 20, 30, 40], name="hex")
    converted = numerant.convert_many(column, 16, 10)
    assert isinstance(converted, pandas.Series)
    assert converted.index.tolist() == [10, 20, 30, 40] and converted.name == "hex"
    assert converted.tolist() == ["255", None, None, "127.75"]
    frame = pandas.DataFrame({"hex": ["1", "F"]}, index=["a", "b"])
    assert frame.assign(decimal=numerant.convert_many(frame["hex"], 16, 10))["decimal"].to_dict() == {
        "a": "1", "b": "15"}
    strings = pandas.Series(["ff", "G"], dtype="string")
    assert str(numerant.convert_many(strings, 16, 10).dtype) == "string"
    grid = numpy.array([["ff", "G"], ["1", "10"]])
    converted = numerant.convert_many(grid, 16, 10)
    assert isinstance(converted, numpy.ndarray) and converted.shape == (2, 2)
    assert converted.dtype == object and converted.tolist() == [["255", None], ["1", "16"]]
    assert isinstance(numerant.convert_many(iter(["1"]), 10, 2), list)


# errors="raise" raises the first refusal, as pandas.to_numeric does;
# missing values stay missing either way.
def test_errors_raise_or_coerce():
    texts = ["ff", None, "G", "H"]
    assert numerant.convert_many(texts, 16, 10) == ["255", None, None, None]
    assert numerant.convert_many(texts, 16, 10, errors="coerce") == ["255", None, None, None]
    for given in (texts, iter(texts), pandas.Series(texts), numpy.array(texts, dtype=object)):
        with pytest.raises(numerant.Refused) as caught:
            numerant.convert_many(given, 16, 10, errors="raise")
        assert caught.value.text == "G" and caught.value.reason == "digit"
    assert numerant.convert_many(["ff", None, float("nan")], 16, 10, errors="raise") == [
        "255", None, None]
    with pytest.raises(ValueError, match="errors must be 'coerce' or 'raise', not 'ignore'"):
        numerant.convert_many(texts, 16, 10, errors="ignore")


# A str or bytes is not an iterable of numbers: it would be taken as its
# characters ("123" as "1", "2", "3").
def test_a_text_is_no_iterable_of_numbers():
    for text in ("123", b"123", bytearray(b"123")):
        with pytest.raises(TypeError, match="convert_many takes an iterable of number texts"):
            numerant.convert_many(text, 10, 2)


# Lines read from a file keep their line ends, which are no digits: as the
# docstring says, strip them or split the text.
def test_lines_of_a_file(tmp_path):
    path = tmp_path / "numbers.txt"
    path.write_text("ff\n7F.C\n10\n")
    with open(path) as file:
        assert numerant.convert_many(file, 16, 10) == [None, None, None]
    with open(path) as file:
        assert numerant.convert_many((line.strip() for line in file), 16, 10) == ["255", "127.75", "16"]
    with open(path) as file:
        assert numerant.convert_many(file.read().split(), 16, 10) == ["255", "127.75", "16"]


def test_ctrl_c_ends_the_call_within_a_chunk():
    # The handler runs where the call notices the signal; what the call has
    # allocated by then tells how far it got: about 40 bytes a number before
    # it converts (the texts gathered, the result list), about 120 more for
    # each result made (a str of 57 digits); had the call run to its end, it
    # would have let the gathered texts go and made all the results.
    texts = ["0.1"] * 1_000_000
    grown = []

    def handler(signum, frame):
        grown.append(tracemalloc.get_traced_memory()[0] - before)
        raise KeyboardInterrupt

    previous = signal.signal(signal.SIGINT, handler)
    tracemalloc.start()
    try:
        before = tracemalloc.get_traced_memory()[0]
        timer = threading.Timer(0.02, os.kill, (os.getpid(), signal.SIGINT))
        timer.start()
        with pytest.raises(KeyboardInterrupt):
            numerant.convert_many(texts, 10, 2)
        timer.join()
    finally:
        tracemalloc.stop()
        signal.signal(signal.SIGINT, previous)
    assert len(grown) == 1
    assert grown[0] < 80 * len(texts), "the call went on after the signal"


def test_what_is_not_a_number_text_is_a_type_error():
    for bad in [[b"1"], [1], numpy.array([b"1"]), numpy.array([1, 2])]:
        with pytest.raises(TypeError, match="number 0 must be a str"):
            numerant.convert_many(bad, 10, 2)
    with pytest.raises(TypeError):
        numerant.convert_many(5, 10, 2)
    with pytest.raises(numerant.Refused):
        numerant.convert_many(["1"], 10, 37)
