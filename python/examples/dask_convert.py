"""A column of numbers in base 36, kept in a partitioned data set (CSV
files, one a partition), converted to decimal with numerant on a Dask
cluster: here a LocalCluster of two worker processes on this machine; on a
real cluster, the same code with a Client of that cluster's scheduler, and
numerant installed on every worker.

    python examples/dask_convert.py [FOLDER]

writes 1,000,000 random numbers in 8 partitions to FOLDER (a temporary
folder by default), converts them on the cluster and in this process alone,
and says whether the two agree (exit status 0 when they do)."""

import random
import sys
import tempfile
from pathlib import Path

import pandas

import numerant

COLUMN = "number"
DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def make_data(folder: Path, count: int = 1_000_000, partitions: int = 8, seed: int = 36) -> None:
    """`count` random base-36 numbers, some with a fraction and some
    refused, in `partitions` CSV files."""
    rng = random.Random(seed)
    folder.mkdir(parents=True, exist_ok=True)
    per_part = count // partitions
    for part in range(partitions):
        numbers = []
        for _ in range(per_part):
            text = "".join(rng.choice(DIGITS) for _ in range(rng.randrange(1, 13)))
            if rng.randrange(3) == 0:
                text += "." + "".join(rng.choice(DIGITS) for _ in range(rng.randrange(1, 5)))
            if rng.randrange(50) == 0:
                text += "!"  # refused: None in the result
            numbers.append(text)
        pandas.DataFrame({COLUMN: numbers}).to_csv(folder / f"part-{part:03}.csv", index=False)


def read_options() -> dict:
    # Every number as text: "NAN" and "NULL" are base-36 numbers, not gaps.
    return {"dtype": {COLUMN: str}, "keep_default_na": False, "na_filter": False}


def with_decimal(frame: pandas.DataFrame) -> pandas.DataFrame:
    """The partition with its numbers in decimal beside them (None where refused)."""
    return frame.assign(decimal=numerant.convert_many(frame[COLUMN], 36, 10))


def convert_with_dask(folder: Path, client) -> pandas.DataFrame:
    import dask.dataframe

    numbers = dask.dataframe.read_csv(str(folder / "part-*.csv"), **read_options())
    meta = pandas.DataFrame({COLUMN: pandas.Series(dtype=object), "decimal": pandas.Series(dtype=object)})
    converted = numbers.map_partitions(with_decimal, meta=meta)
    return client.compute(converted).result().reset_index(drop=True)


def convert_in_one_process(folder: Path) -> pandas.DataFrame:
    parts = [pandas.read_csv(path, **read_options()) for path in sorted(folder.glob("part-*.csv"))]
    return with_decimal(pandas.concat(parts, ignore_index=True))


def main(folder: Path) -> bool:
    from dask.distributed import Client, LocalCluster

    make_data(folder)
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        on_cluster = convert_with_dask(folder, client)
    alone = convert_in_one_process(folder)
    agree = on_cluster.equals(alone)
    print(f"{len(alone)} numbers, {alone['decimal'].isna().sum()} refused; "
          f"the cluster and one process {'agree' if agree else 'DIFFER'}")
    return agree


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as scratch:
        target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(scratch)
        sys.exit(0 if main(target) else 1)
