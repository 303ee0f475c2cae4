"""Threads converting at once give the same results, and convert_many lets
other threads run while it converts (the GIL released)."""

import random
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import numerant
from conftest import random_number


def test_threads_converting_at_once_agree():
    rng = random.Random(8)
    work = [(b, o, [random_number(rng, b) for _ in range(20_000)])
            for b, o in [(10, 2), (36, 7), (3, 16), (16, 36)] * 2]
    alone = [numerant.convert_many(texts, b, o) for b, o, texts in work]
    with ThreadPoolExecutor(max_workers=8) as pool:
        many = list(pool.map(lambda w: numerant.convert_many(w[2], w[0], w[1]), work))
        one_by_one = list(pool.map(lambda w: [convert_or_none(t, w[0], w[1]) for t in w[2]], work))
    assert many == alone
    assert one_by_one == alone


def convert_or_none(text, input_base, output_base):
    try:
        return numerant.convert(text, input_base, output_base)
    except numerant.Refused:
        return None


def test_other_threads_run_while_convert_many_converts():
    # A list, so that gathering the texts runs no Python code: if the GIL
    # were held through the call, the ticking thread could not tick inside it.
    texts = [str(i) + ".5" for i in range(1_500_000)]
    ticks = []
    stop = threading.Event()

    def tick():
        while not stop.is_set():
            ticks.append(time.perf_counter_ns())

    ticker = threading.Thread(target=tick)
    ticker.start()
    time.sleep(0.01)
    start = time.perf_counter_ns()
    numerant.convert_many(texts, 10, 2)
    end = time.perf_counter_ns()
    stop.set()
    ticker.join()
    # Away from the ends of the call, where the interpreter itself may
    # switch threads before the call begins or after it returns.
    quarter = (end - start) // 4
    inside = [t for t in ticks if start + quarter < t < end - quarter]
    assert inside, "the other thread never ran while convert_many converted"
