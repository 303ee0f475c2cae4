"""The SQLite extension in a real SQLite, against numerant-186: loaded by
its file name from Python's sqlite3 and from the sqlite3 shell; both
functions on the shared case table and on random numbers of every pair of
bases, as TEXT and as BLOB, refusals with their messages; NULL arguments;
what each kind of base argument does; abuse (a megabyte, a zero byte,
invalid UTF-8, huge bases); deterministic (an index on an expression) and
innocuous (a view under PRAGMA trusted_schema=OFF); on an x87, a host
that unmasks inexact between two queries traps nothing.

Usage: sqlite_test.py EXTENSION REFERENCE SQLITE3_SHELL"""

import os
import platform
import sqlite3
import subprocess
import sys

from expected import Case, check, finish, program_cases, random_cases, shared_table

extension, reference, shell = sys.argv[1:4]


def call(connection, function, *arguments):
    """The function's result, or the error's message as ('error', text)."""
    try:
        return connection.execute(f"SELECT {function}(?, ?, ?)", arguments).fetchone()[0]
    except sqlite3.Error as error:
        return ("error", str(error))


def check_case(connection, case: Case):
    for number in (case.text.decode("latin-1"), case.text):
        if isinstance(number, str) and not case.text.isascii():
            continue
        got = call(connection, "numerant_convert", number, case.input_base, case.output_base)
        tried = call(connection, "numerant_try_convert", number, case.input_base, case.output_base)
        kind = type(number).__name__
        where = f"({case.input_base}) {case.text[:90]!r} -> ({case.output_base}) as {kind}"
        if case.digits is not None:
            check(got == case.digits and tried == case.digits,
                  f"numerant_convert differs from numerant-186 on {where}: {got!r}, "
                  f"try {tried!r}, expected {case.digits!r}")
        else:
            expected = ("error", case.message())
            check(got == expected,
                  f"numerant_convert's refusal differs from numerant-186's on {where}: {got!r}, "
                  f"expected {expected!r}")
            check(tried is None, f"numerant_try_convert gives {tried!r} for the refused {where}")


connection = sqlite3.connect(":memory:")
connection.enable_load_extension(True)
# By its file name, without the suffix, as SQLite finds it.
connection.load_extension(os.path.splitext(extension)[0])
connection.enable_load_extension(False)

cases = shared_table() + random_cases(reference, per_pair=5)
check(len(cases) >= 6000, f"only {len(cases)} cases")
for case in cases:
    check_case(connection, case)

# NULL in any argument: NULL from both.
for function in ("numerant_convert", "numerant_try_convert"):
    for arguments in ((None, 10, 2), ("14.5", None, 2), ("14.5", 10, None), ("12A", None, 2)):
        check(call(connection, function, *arguments) is None, f"{function}{arguments} is not NULL")

# The kinds of base: an INTEGER as it is, a REAL holding a 64-bit integer
# as that integer; text, a blob and other reals an error in both.
check(call(connection, "numerant_convert", "14.5", 10.0, 2.0) == "1110.1", "bases 10.0 and 2.0")
check(call(connection, "numerant_try_convert", "1", 1e300, 2) is not None, "1e300 is taken for a base")
for function in ("numerant_convert", "numerant_try_convert"):
    for base, kind in (("10", "text"), (b"\x0a", "a blob"), (10.5, "a real that is no 64-bit integer"),
                       (float("inf"), "a real that is no 64-bit integer"),
                       (2.0**63, "a real that is no 64-bit integer")):
        got = call(connection, function, "14.5", base, 2)
        check(got == ("error", f"{function}: input_base must be an integer, not {kind}"),
              f"{function} with input base {base!r}: {got!r}")
        got = call(connection, function, "14.5", 10, base)
        check(got == ("error", f"{function}: output_base must be an integer, not {kind}"),
              f"{function} with output base {base!r}: {got!r}")
check(call(connection, "numerant_convert", "-1", -(2.0**63), 2) ==
      ("error", "cannot convert '-1' from base -9223372036854775808 to base 2: Invalid base "
                "supplied for Input Number."), "the REAL -2^63 as a base")

# A number given as INTEGER or REAL is its text as SQLite writes it.
check(call(connection, "numerant_convert", 255, 10, 16) == "FF", "the INTEGER 255")
check(call(connection, "numerant_convert", 14.5, 10, 2) == "1110.1", "the REAL 14.5")

# Abuse: a megabyte, zero bytes and invalid UTF-8 in a blob, refused as
# the program refuses them, never a crash.
long_words = program_cases(reference, 10, 2, [b"1" * 82])[0].words
megabyte = b"1" * (1 << 20)
check_case(connection, Case(megabyte, 10, 2, None, long_words))
points = b"." * 100000
check_case(connection, program_cases(reference, 10, 2, [points])[0])
for text in (b"1\x002", b"\x00", b"1\xff", b"\xc3\x28", b"12\x00" + b"." * 90):
    check_case(connection, Case(text, 10, 2, None,
                                program_cases(reference, 10, 2, [text.replace(b"\x00", b"@")])[0].words))

# Deterministic and innocuous: an index on an expression, used by a query,
# and a view the schema holds, read under trusted_schema=OFF.
connection.execute("CREATE TABLE numbers(id INTEGER PRIMARY KEY, text TEXT)")
connection.executemany("INSERT INTO numbers(text) VALUES (?)", [(str(n),) for n in range(1000)])
connection.execute("CREATE INDEX by_hex ON numbers(numerant_convert(text, 10, 16))")
plan = connection.execute("EXPLAIN QUERY PLAN SELECT id FROM numbers "
                          "WHERE numerant_convert(text, 10, 16) = '3E7'").fetchall()
check(any("by_hex" in str(row) for row in plan), f"the index on the expression is not used: {plan}")
check(connection.execute("SELECT text FROM numbers WHERE numerant_convert(text, 10, 16) = '3E7'")
      .fetchall() == [("999",)], "the indexed lookup")
connection.execute("CREATE VIEW hex AS SELECT text, numerant_try_convert(text, 10, 16) AS digits "
                   "FROM numbers")
connection.execute("PRAGMA trusted_schema=OFF")
check(connection.execute("SELECT digits FROM hex WHERE text = '255'").fetchone() == ("FF",),
      "the view under trusted_schema=OFF")

# The sqlite3 shell: .load by the file's name.
shown = subprocess.run([shell, ":memory:", f".load {os.path.splitext(extension)[0]}",
                        "SELECT numerant_convert('14.5', 10, 2), "
                        "numerant_try_convert('12A', 10, 2) IS NULL;"],
                       capture_output=True, text=True, check=False)
check(shown.stdout == "1110.1|1\n" and shown.returncode == 0,
      f"the sqlite3 shell: {shown.stdout!r} {shown.stderr!r}")

# On an x87 a flag left raised is a trap pending once its exception is
# unmasked (feenableexcept clears no flag): a host that converts, unmasks
# inexact and converts again must get its digits, not SIGFPE. In a child
# interpreter, which a trap would end.
if platform.machine() in ("x86_64", "i686"):
    script = f"""
import ctypes, ctypes.util, sqlite3
connection = sqlite3.connect(":memory:")
connection.enable_load_extension(True)
connection.load_extension({os.path.splitext(extension)[0]!r})
query = "SELECT numerant_convert('0.1', 10, 3)"
first = connection.execute(query).fetchone()
library = ctypes.CDLL(ctypes.util.find_library("m"))
library.feenableexcept(0x20)  # FE_INEXACT
again = connection.execute(query).fetchone()
library.fedisableexcept(0x3F)
print(first == again)
"""
    ran = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                         check=False)
    check((ran.returncode, ran.stdout) == (0, "True\n"),
          f"inexact unmasked between two queries: status {ran.returncode}, {ran.stderr!r}")

finish(len(cases))
