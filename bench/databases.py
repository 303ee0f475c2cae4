"""numerant's database functions against each database's own way to write
a number in base 16, over the same rows, side by side in one run:

- SQLite: numerant_convert(text, 10, 16), and of the integer itself,
  against printf('%X', integer), each over a million random integers below
  2^53 (and the bare scan of the rows, what every query pays before its
  function);
- PostgreSQL: numerant_convert(text, 10, 16), and of the bigint cast to
  text, against to_hex(bigint), serial; and numerant_convert to base 2 of the integers and of fractions
  made of them ('0.' || digits), serial and in a parallel plan on 4 workers;
- MariaDB: numerant_convert of the text and of the integer against CONV,
  to bases 16 and 2 (the server's own time, from its query profile).

The queries alternate, round after round; each is shown with the median
and the best of its rounds, each as a ratio to the database's own function: SQLite's measured in the process, PostgreSQL's the server's own
Execution Time (EXPLAIN ANALYZE, TIMING OFF).

  bench/databases.py sqlite EXTENSION [--rows N] [--rounds R]
  sql/tests/cluster.py MODULE CONTROL SCRIPT... -- bench/databases.py postgresql [--rows N] [--rounds R]
  sql/tests/mariadb_server.py MODULE -- bench/databases.py mariadb CREATE_SCRIPT [--rows N] [--rounds R]
"""

import argparse
import os
import random
import re
import sqlite3
import statistics
import subprocess
import time


def numbers(rows):
    rng = random.Random(20261226)
    return [rng.randrange(1 << 53) for _ in range(rows)]


def report(title, times, baseline):
    """Each query's median and best time, and each as a ratio to the
    baseline's: on a shared machine the best of many rounds moves least."""
    print(title)
    width = max(len(name) for name in times)
    print(f"  {'':<{width}}  {'median':>9}     {'ratio':>5}  {'best':>9}     {'ratio':>5}")
    for name, measured in times.items():
        median, best = statistics.median(measured), min(measured)
        print(f"  {name:<{width}}  {median * 1e3:9.1f} ms  {median / statistics.median(times[baseline]):5.2f}"
              f"  {best * 1e3:9.1f} ms  {best / min(times[baseline]):5.2f}")


def sqlite_bench(extension, rows, rounds):
    connection = sqlite3.connect(":memory:")
    connection.enable_load_extension(True)
    connection.load_extension(os.path.splitext(extension)[0])
    connection.execute("CREATE TABLE numbers(id INTEGER PRIMARY KEY, value INTEGER, text TEXT)")
    connection.executemany("INSERT INTO numbers(value, text) VALUES (?, ?)",
                           [(n, str(n)) for n in numbers(rows)])
    queries = {
        "printf('%X', value)": "SELECT sum(length(printf('%X', value))) FROM numbers",
        "numerant_convert(text, 10, 16)": "SELECT sum(length(numerant_convert(text, 10, 16))) FROM numbers",
        "numerant_convert(value, 10, 16)":
            "SELECT sum(length(numerant_convert(value, 10, 16))) FROM numbers",
        "the scan alone (length(text))": "SELECT sum(length(text)) FROM numbers",
    }
    assert connection.execute("SELECT count(*) FROM numbers WHERE printf('%X', value) "
                              "<> numerant_convert(text, 10, 16)").fetchone()[0] == 0
    times = {name: [] for name in queries}
    for _ in range(rounds):
        for name, query in queries.items():
            started = time.perf_counter()
            connection.execute(query).fetchone()
            times[name].append(time.perf_counter() - started)
    report(f"SQLite {sqlite3.sqlite_version}, {rows:,} integers below 2^53 to base 16 "
           f"({rounds} rounds):", times, "printf('%X', value)")


def psql(script):
    return subprocess.run([os.path.join(os.environ.get("NUMERANT_PG_BINDIR", "/usr/bin"), "psql"),
                           "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1"],
                          input=script, capture_output=True, text=True, check=True).stdout


def execution_time(settings, query):
    plan = psql(f"{settings}\nEXPLAIN (ANALYZE, TIMING OFF, COSTS OFF) {query};")
    workers = re.search(r"Workers Launched: (\d+)", plan)
    return float(re.search(r"Execution Time: ([0-9.]+) ms", plan).group(1)) / 1e3, (
        int(workers.group(1)) if workers else 0)


def postgresql_bench(rows, rounds):
    data = "".join(f"{n}\t{n}\n" for n in numbers(rows))
    psql("CREATE EXTENSION IF NOT EXISTS numerant;\n"
         "CREATE TABLE numbers(value bigint, text text);\n"
         f"COPY numbers FROM STDIN;\n{data}\\.\n"
         "ALTER TABLE numbers ADD COLUMN fraction text;\n"
         "UPDATE numbers SET fraction = '0.' || text;\nVACUUM ANALYZE numbers;")
    assert psql("SELECT count(*) FROM numbers WHERE upper(to_hex(value)) "
                "<> numerant_convert(text, 10, 16)") == "0\n"
    serial = "SET max_parallel_workers_per_gather = 0;"
    parallel = ("SET max_parallel_workers_per_gather = 4; SET parallel_setup_cost = 0; "
                "SET parallel_tuple_cost = 0; SET min_parallel_table_scan_size = 0;")
    to_hex = "to_hex(value)"
    queries = {
        to_hex: (serial, "SELECT sum(length(to_hex(value))) FROM numbers"),
        "numerant_convert(text, 10, 16)":
            (serial, "SELECT sum(length(numerant_convert(text, 10, 16))) FROM numbers"),
        "numerant_convert(value::text, 10, 16)":
            (serial, "SELECT sum(length(numerant_convert(value::text, 10, 16))) FROM numbers"),
        "the scan alone (length(text))": (serial, "SELECT sum(length(text)) FROM numbers"),
        "integers to base 2, serial":
            (serial, "SELECT sum(length(numerant_convert(text, 10, 2))) FROM numbers"),
        "integers to base 2, 4 workers":
            (parallel, "SELECT sum(length(numerant_convert(text, 10, 2))) FROM numbers"),
        "fractions to base 2, serial":
            (serial, "SELECT sum(length(numerant_convert(fraction, 10, 2))) FROM numbers"),
        "fractions to base 2, 4 workers":
            (parallel, "SELECT sum(length(numerant_convert(fraction, 10, 2))) FROM numbers"),
    }
    times = {name: [] for name in queries}
    for _ in range(rounds):
        for name, (settings, query) in queries.items():
            seconds, workers = execution_time(settings, query)
            assert (workers == 4) == (settings == parallel), (name, workers)
            times[name].append(seconds)
    version = psql("SHOW server_version").strip()
    report(f"PostgreSQL {version}, {rows:,} integers below 2^53 ({rounds} rounds), "
           f"against to_hex:", times, to_hex)


def mariadb(statements):
    return subprocess.run(["mariadb", f"--socket={os.environ['NUMERANT_MARIADB_SOCKET']}", "-uroot",
                           "-N", "-B", "numerant"], input=statements, capture_output=True,
                          text=True, check=True).stdout


def mariadb_bench(script, rows, rounds):
    subprocess.run(["mariadb", f"--socket={os.environ['NUMERANT_MARIADB_SOCKET']}", "-uroot", "-e",
                    "CREATE DATABASE IF NOT EXISTS numerant"], check=True)
    mariadb(open(script).read())
    values = numbers(rows)
    mariadb("CREATE TABLE numbers(value BIGINT, text VARCHAR(20));")
    for start in range(0, rows, 50_000):  # within the server's largest packet
        data = ",".join(f"({n},'{n}')" for n in values[start:start + 50_000])
        mariadb(f"INSERT INTO numbers VALUES {data};")
    assert mariadb("SELECT count(*) FROM numbers WHERE CONV(value, 10, 16) "
                   "<> numerant_convert(text, 10, 16)") == "0\n"
    queries = {
        "CONV(value, 10, 16)": "SELECT sum(length(CONV(value, 10, 16))) FROM numbers",
        "numerant_convert(text, 10, 16)": "SELECT sum(length(numerant_convert(text, 10, 16))) FROM numbers",
        "numerant_convert(value, 10, 16)":
            "SELECT sum(length(numerant_convert(value, 10, 16))) FROM numbers",
        "CONV(value, 10, 2)": "SELECT sum(length(CONV(value, 10, 2))) FROM numbers",
        "numerant_convert(text, 10, 2)": "SELECT sum(length(numerant_convert(text, 10, 2))) FROM numbers",
        "the scan alone (length(text))": "SELECT sum(length(text)) FROM numbers",
    }
    times = {name: [] for name in queries}
    for _ in range(rounds):
        for name, query in queries.items():
            # The server's own time for the query, from its profile.
            output = mariadb(f"SET profiling = 1; {query}; SHOW PROFILES;")
            times[name].append(float(output.strip().splitlines()[-1].split("\t")[1]))
    version = mariadb("SELECT VERSION()").strip()
    report(f"MariaDB {version}, {rows:,} integers below 2^53 ({rounds} rounds), against CONV:",
           times, "CONV(value, 10, 16)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("database", choices=("sqlite", "postgresql", "mariadb"))
    parser.add_argument("extension", nargs="?",
                        help="the SQLite module (numerant.so), or MariaDB's CREATE FUNCTION script")
    parser.add_argument("--rows", type=int, default=1_000_000)
    parser.add_argument("--rounds", type=int, default=15)
    arguments = parser.parse_args()
    if arguments.database == "sqlite":
        sqlite_bench(arguments.extension, arguments.rows, arguments.rounds)
    elif arguments.database == "mariadb":
        mariadb_bench(arguments.extension, arguments.rows, arguments.rounds)
    else:
        postgresql_bench(arguments.rows, arguments.rounds)


if __name__ == "__main__":
    main()
