"""convert_many over a million numbers, lists, generators, NumPy string
arrays and pandas Series: the same as convert one by one."""

import random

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
    assert numerant.convert_many(numpy.array(texts), 10, 2) == expected
    assert numerant.convert_many(numpy.array(texts, dtype=object), 10, 2) == expected
    assert numerant.convert_many(pandas.Series(texts), 10, 2) == expected
    assert numerant.convert_many(pandas.Series(texts, dtype="string"), 10, 2) == expected
    assert numerant.convert_many((t for t in texts), 10, 2) == expected
    assert numerant.convert_many((), 10, 2) == []
    # Missing values stay missing: None, NaN, pandas' own NA.
    column = pandas.Series(["7", None, numpy.nan, "8"])
    assert numerant.convert_many(column, 10, 2) == ["111", None, None, "1000"]


def test_what_is_not_a_number_text_is_a_type_error():
    for bad in [[b"1"], [1], numpy.array([b"1"]), numpy.array([1, 2])]:
        with pytest.raises(TypeError, match="number 0 must be a str"):
            numerant.convert_many(bad, 10, 2)
    with pytest.raises(TypeError):
        numerant.convert_many(5, 10, 2)
    with pytest.raises(numerant.Refused):
        numerant.convert_many(["1"], 10, 37)
