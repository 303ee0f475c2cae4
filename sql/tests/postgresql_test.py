"""The PostgreSQL extension in a real server (run inside cluster.py),
against numerant-186: CREATE EXTENSION; both functions on the shared case
table and on random numbers of every pair of bases, refusals with their
SQLSTATE and message; NULL arguments; the flags as pg_proc holds them; a
parallel plan over 300,000 rows giving the serial plan's result; abuse (a
megabyte, in a table too; invalid UTF-8 in an SQL_ASCII database; huge and
negative bases); a statement cut by statement_timeout and one cancelled by
pg_cancel_backend, the backend alive after each.

Usage (inside cluster.py): postgresql_test.py REFERENCE"""

import csv
import io
import os
import subprocess
import sys
import time

from expected import Case, check, finish, program_cases, random_cases, shared_table

reference = sys.argv[1]
psql_program = os.path.join(os.environ.get("NUMERANT_PG_BINDIR", "/usr/bin"), "psql")


def psql(script, database="postgres", stop_on_error=True):
    """The output of a script (unaligned, tuples only) and its errors."""
    run = subprocess.run([psql_program, "-X", "-q", "-A", "-t", "-d", database,
                          "-v", f"ON_ERROR_STOP={1 if stop_on_error else 0}"],
                         input=script.encode("latin-1"), capture_output=True, check=False)
    if stop_on_error and run.returncode != 0:
        raise SystemExit(f"psql failed: {run.stderr.decode(errors='replace')}\n{script[:2000]}")
    return run.stdout.decode("latin-1"), run.stderr.decode("latin-1")


psql("CREATE EXTENSION numerant;")

# Every case in a table, each converted by both functions in one query;
# numerant_convert's refusals caught with their SQLSTATE and message.
cases = shared_table() + random_cases(reference, per_pair=5)
rows = io.StringIO()
writer = csv.writer(rows, lineterminator="\n", quoting=csv.QUOTE_ALL)
for number, case in enumerate(cases):
    writer.writerow([number, case.text.decode("ascii"), case.input_base, case.output_base])
script = f"""
CREATE TABLE cases(id integer PRIMARY KEY, number text, input_base bigint, output_base bigint);
COPY cases FROM STDIN WITH (FORMAT csv);
{rows.getvalue()}\\.
CREATE FUNCTION pg_temp.attempt(number text, input_base bigint, output_base bigint,
                                OUT digits text, OUT state text, OUT message text) AS $$
BEGIN
  digits := numerant_convert(number, input_base, output_base);
EXCEPTION WHEN others THEN
  GET STACKED DIAGNOSTICS state = RETURNED_SQLSTATE, message = MESSAGE_TEXT;
END $$ LANGUAGE plpgsql;
COPY (SELECT id, (pg_temp.attempt(number, input_base, output_base)).*,
             numerant_try_convert(number, input_base, output_base)
      FROM cases ORDER BY id) TO STDOUT WITH (FORMAT csv, FORCE_QUOTE *);
"""
output, _ = psql(script)
results = list(csv.reader(io.StringIO(output)))
check(len(results) == len(cases), f"{len(results)} results for {len(cases)} cases")


def check_result(case: Case, digits, state, message, tried):
    where = f"({case.input_base}) {case.text[:90]!r} -> ({case.output_base})"
    if case.digits is not None:
        check(digits == case.digits and tried == case.digits and state == "",
              f"numerant_convert differs from numerant-186 on {where}: {digits!r} "
              f"(try {tried!r}, {state} {message}), expected {case.digits!r}")
    else:
        expected = (case.sqlstate(), case.message())
        check((state, message) == expected,
              f"numerant_convert's refusal differs from numerant-186's on {where}: "
              f"{(state, message)!r}, expected {expected!r}")
        check(tried == "" and digits == "", f"a refused {where} gives {digits!r}, try {tried!r}")


for case, (number, digits, state, message, tried) in zip(cases, results):
    check_result(case, digits, state, message, tried)

# NULL in any argument: NULL from both.
output, _ = psql("""
SELECT numerant_convert(NULL, 10, 2) IS NULL, numerant_convert('1', NULL, 2) IS NULL,
       numerant_convert('1', 10, NULL) IS NULL, numerant_try_convert(NULL, 10, 2) IS NULL,
       numerant_try_convert('12A', NULL, 2) IS NULL, numerant_try_convert('1', 10, NULL) IS NULL;
""")
check(output == "t|t|t|t|t|t\n", f"NULL arguments: {output!r}")

# The flags, as the catalogue holds them: immutable, strict, parallel safe.
output, _ = psql("""
SELECT proname, provolatile, proisstrict, proparallel, pg_get_function_arguments(oid)
FROM pg_proc WHERE proname LIKE 'numerant%' ORDER BY proname;
""")
expected = "".join(f"{name}|i|t|s|number {kind}, input_base bigint, output_base bigint\n"
                   for name in ("numerant_convert", "numerant_try_convert")
                   for kind in ("numeric", "text"))
check("".join(sorted(output.splitlines(keepends=True))) == expected, f"pg_proc: {output!r}")

# A number of each type: text as it is, an integer or a numeric as its
# decimal text; an integer literal an integer, a quoted one text.
output, _ = psql("""
SELECT numerant_convert(255, 10, 16), numerant_convert(255::smallint, 16, 10),
       numerant_convert(9007199254740993, 10, 2), numerant_convert(14.50, 10, 2),
       numerant_convert(-0.1::numeric, 10, 3), numerant_convert('14.5', 10, 2),
       numerant_try_convert('NaN'::numeric, 10, 2) IS NULL, numerant_try_convert(-7, 10, 2);
""")
texts = [(b"255", 10, 16), (b"255", 16, 10), (b"9007199254740993", 10, 2), (b"14.50", 10, 2),
         (b"-0.1", 10, 3), (b"14.5", 10, 2)]
digits = [program_cases(reference, *bases, [text])[0].digits for text, *bases in texts]
check(output == "|".join(digits) + "|t|-111\n", f"numbers of each type: {output!r}")
output, errors = psql("SELECT numerant_convert(14.5::double precision, 10, 2);", stop_on_error=False)
check("does not exist" in errors, f"a double precision number: {output!r} {errors!r}")

# A parallel plan over 300,000 rows (one in a thousand refused) gives the
# serial plan's result.
psql("""
CREATE TABLE many AS
  SELECT n AS id, CASE WHEN n % 1000 = 0 THEN 'x' || n ELSE (n::bigint * 7919 % 1000003)::text || '.'
                       || (n % 997)::text END AS number
  FROM generate_series(1, 300000) AS n;
ANALYZE many;
""")
summary = """SELECT count(*), count(numerant_try_convert(number, 10, 3)),
       sum(hashtext(numerant_try_convert(number, 10, 3))::bigint),
       sum(length(numerant_try_convert(number, 10, 36)))
FROM many"""
forced = ("SET parallel_setup_cost = 0; SET parallel_tuple_cost = 0; "
          "SET min_parallel_table_scan_size = 0; SET max_parallel_workers_per_gather = 4;")
serial, _ = psql(f"SET max_parallel_workers_per_gather = 0; {summary};")
parallel, _ = psql(f"{forced} {summary};")
plan, _ = psql(f"{forced} EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF) {summary};")
check("Partial Aggregate" in plan and "Workers Launched: 4" in plan, f"no parallel plan: {plan}")
check(serial == parallel and serial.startswith("300000|299700|"),
      f"the parallel plan gives {parallel!r}, the serial {serial!r}")

# Abuse. A megabyte: refused for its length, as a literal and from a table
# (where PostgreSQL keeps it compressed); 100,000 radix points as the
# program refuses them.
long_words = program_cases(reference, 10, 2, [b"1" * 82])[0].words
attempt = ("SELECT state || '|' || message FROM pg_temp.attempt({0}, 10, 2);\n"
           "SELECT numerant_try_convert({0}, 10, 2) IS NULL;")
define_attempt = script[script.index("CREATE FUNCTION"):script.index("COPY (SELECT")]
for text, length in (("repeat('1', 1048576)", 1048576),):
    output, _ = psql(define_attempt + attempt.format(text))
    expected = Case(b"1" * length, 10, 2, None, long_words)
    check(output == f"22001|{expected.message()}\nt\n", f"a megabyte: {output!r}")
output, _ = psql("CREATE TABLE long_text AS SELECT repeat('1', 1048576) AS number;\n"
                 "SELECT pg_column_size(number) < 100000, numerant_try_convert(number, 10, 2) IS NULL "
                 "FROM long_text;")
check(output == "t|t\n", f"a compressed megabyte: {output!r}")
points = program_cases(reference, 10, 2, [b"." * 100000])[0]
output, _ = psql(define_attempt + attempt.format("repeat('.', 100000)"))
check(output == f"22P02|{points.message()}\nt\n", f"100,000 points: {output[:300]!r}")

# Invalid UTF-8 where the database takes any byte: refused, its bytes shown
# as \xHH in the message.
psql("CREATE DATABASE bytes ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;")
psql("CREATE EXTENSION numerant;", database="bytes")
for text in (b"1\xff", b"\xc3\x28", b"7\x80."):
    words = program_cases(reference, 10, 2, [text])[0].words
    escaped = "".join("\\x%02x" % byte for byte in text)
    output, errors = psql(f"SELECT numerant_convert(E'{escaped}', 10, 2);", database="bytes",
                          stop_on_error=False)
    expected = Case(text, 10, 2, None, words).message()
    check(errors == f"ERROR:  {expected}\n", f"{text!r} in SQL_ASCII: {errors!r}")

# A statement cut by statement_timeout, and one cancelled from another
# session: an error each, and the same backend converts after.
long_statement = ("SELECT count(numerant_convert(repeat('Z', 81), 36, 2)) "
                  "FROM generate_series(1, 1000000000)")
output, errors = psql(f"SELECT pg_backend_pid();\nSET statement_timeout = '300ms';\n{long_statement};\n"
                      "SELECT pg_backend_pid(), numerant_convert('14.5', 10, 2);",
                      stop_on_error=False)
pids = [line.split("|")[0] for line in output.split()]
check("canceling statement due to statement timeout" in errors and len(pids) == 2
      and pids[0] == pids[1] and output.endswith("|1110.1\n"),
      f"statement_timeout: {output!r} {errors!r}")
# The long statement has a timeout of its own, so that a cancel that never
# arrives shows as the wrong error, not as a test that never ends.
cancelled = subprocess.Popen([psql_program, "-X", "-q", "-A", "-t", "-c",
                              "SET statement_timeout = '120s'", "-c", long_statement, "-c",
                              "SELECT numerant_convert('14.5', 10, 2)"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
for _ in range(600):
    output, _ = psql("SELECT pg_cancel_backend(pid) FROM pg_stat_activity "
                     "WHERE query LIKE 'SELECT count(numerant_convert%' AND pid <> pg_backend_pid();")
    if output == "t\n":
        break
    time.sleep(0.1)
stdout, stderr = cancelled.communicate()
check(b"canceling statement due to user request" in stderr and stdout == b"1110.1\n",
      f"pg_cancel_backend: {stdout!r} {stderr!r}")

finish(len(cases))
