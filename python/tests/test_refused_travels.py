"""A refusal crosses processes as itself: numerant.Refused, a ValueError,
with every attribute, through pickle and copy, a process pool and a Dask
cluster's workers."""

import copy
import pickle
from concurrent.futures import ProcessPoolExecutor

import pytest

import numerant

FIELDS = ("text", "input_base", "output_base", "reason", "messages", "surplus_radix_points",
          "radix_points", "position", "character", "length")


def refusal(text, input_base=10, output_base=2):
    with pytest.raises(numerant.Refused) as caught:
        numerant.convert(text, input_base, output_base)
    return caught.value


def fields(error):
    return tuple(getattr(error, name) for name in FIELDS) + (str(error), error.args)


def convert_in_a_worker(text):
    return numerant.convert(text, 10, 2)


# One refusal of each reason, and one with a note added after it was made.
@pytest.mark.parametrize("error", [
    refusal("1A"), refusal("1.2.3.4"), refusal("1" * 82), refusal("1", 1, 2), refusal("1", 10, 37),
])
def test_pickle_and_copy_give_back_every_attribute(error):
    # A note as add_note makes it (Python 3.11 on; before, the same list).
    if hasattr(error, "add_note"):
        error.add_note("converting column B")
    else:
        error.__notes__ = ["converting column B"]
    for again in [pickle.loads(pickle.dumps(error)), copy.copy(error), copy.deepcopy(error)]:
        assert type(again) is numerant.Refused
        assert fields(again) == fields(error)
        assert again.__notes__ == ["converting column B"]


def test_a_refusal_in_a_process_pool_arrives_as_refused():
    with ProcessPoolExecutor(max_workers=1) as pool:
        assert pool.submit(convert_in_a_worker, "14.5").result() == "1110.1"
        with pytest.raises(numerant.Refused) as caught:
            pool.submit(convert_in_a_worker, "1.2.3").result()
    assert fields(caught.value) == fields(refusal("1.2.3"))


def test_a_refusal_on_a_dask_worker_arrives_as_refused():
    distributed = pytest.importorskip("distributed", reason="needs dask's distributed")
    with distributed.LocalCluster(n_workers=1, processes=True, dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        with pytest.raises(ValueError) as caught:
            client.submit(convert_in_a_worker, "12A").result()
    assert type(caught.value) is numerant.Refused
    assert fields(caught.value) == fields(refusal("12A"))
