"""The Dask example: a LocalCluster of two worker processes converts a
million numbers in eight partitions, and gets what one process gets."""

import sys
from pathlib import Path

import pytest

import numerant

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "examples"))
dask_convert = pytest.importorskip("dask_convert", reason="the example needs dask and distributed")


def test_the_cluster_gets_what_one_process_gets(tmp_path):
    assert dask_convert.main(tmp_path / "numbers")
    frame = dask_convert.convert_in_one_process(tmp_path / "numbers")
    assert len(frame) == 1_000_000
    assert frame["decimal"].isna().sum() > 0
    for number, decimal in frame.head(1000).itertuples(index=False):
        assert decimal == (None if number.endswith("!") else numerant.convert(number, 36, 10))
