"""The MariaDB functions in a real server (run inside mariadb_server.py),
against numerant-186: CREATE FUNCTION as the package's script does it; both
functions on the shared case table and on random numbers of every pair of
bases, a refusal numerant_convert's error with its SQLSTATE and the
engine's sentence, numerant_try_convert's NULL with the sentence as a
note; NULL arguments; the number and the bases of every type (10.7,
'10abc' and 2^32 + 10 refused, never rounded or wrapped); a latin1 and a
UTF-16 column; the same rows after the server is started again; eight
clients at once.

Usage (inside mariadb_server.py): mariadb_test.py REFERENCE SCRIPT"""

import os
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

from expected import Case, check, finish, program_cases, random_cases, shared_table

reference, script = sys.argv[1:3]
socket = os.environ["NUMERANT_MARIADB_SOCKET"]


def sql(statements, database="numerant", stop_on_error=True):
    """The output of statements (tab-separated, raw, no headers) and the
    client's errors."""
    run = subprocess.run(["mariadb", f"--socket={socket}", "-uroot", "-N", "-B", "-r",
                          *([database] if database else []),
                          *([] if stop_on_error else ["--force"])],
                         input=statements.encode("latin-1"), capture_output=True, check=False)
    if stop_on_error and run.returncode != 0:
        raise SystemExit(f"mariadb failed: {run.stderr.decode(errors='replace')}\n{statements[:2000]}")
    return run.stdout.decode("latin-1"), run.stderr.decode("latin-1")


def literal(text: bytes) -> str:
    return "X'" + text.hex() + "'" if text else "''"


def restart():
    """The server stopped and started again (by mariadb_server.py)."""
    flag = os.environ["NUMERANT_MARIADB_RESTART"]
    open(flag, "w").close()
    while os.path.exists(flag):
        time.sleep(0.05)


sql("CREATE DATABASE numerant;", database=None)
sql(open(script).read())

# Every case in a table, each converted by both functions in one call of a
# procedure; numerant_convert's refusals caught with their SQLSTATE and text.
cases = shared_table() + random_cases(reference, per_pair=5)
rows = ",\n".join(f"({i}, {literal(c.text)}, {c.input_base}, {c.output_base})"
                  for i, c in enumerate(cases))
sql(f"""
CREATE TABLE cases(id INT PRIMARY KEY, number VARBINARY(400), input_base BIGINT, output_base BIGINT);
INSERT INTO cases VALUES {rows};
CREATE TABLE results(id INT PRIMARY KEY, digits VARBINARY(600), state CHAR(5), message TEXT,
                     tried VARBINARY(600));
DELIMITER //
CREATE PROCEDURE attempt_all()
BEGIN
  DECLARE done INT DEFAULT 0;
  DECLARE i INT;
  DECLARE n VARBINARY(400);
  DECLARE a, b BIGINT;
  DECLARE cur CURSOR FOR SELECT id, number, input_base, output_base FROM cases ORDER BY id;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET done = 1;
  OPEN cur;
  each_case: LOOP
    FETCH cur INTO i, n, a, b;
    IF done THEN LEAVE each_case; END IF;
    BEGIN
      DECLARE d VARBINARY(600) DEFAULT NULL;
      DECLARE st CHAR(5) DEFAULT '';
      DECLARE msg TEXT DEFAULT '';
      BEGIN
        DECLARE CONTINUE HANDLER FOR SQLEXCEPTION
          GET DIAGNOSTICS CONDITION 1 st = RETURNED_SQLSTATE, msg = MESSAGE_TEXT;
        SET d = numerant_convert(n, a, b);
      END;
      INSERT INTO results VALUES (i, d, st, msg, numerant_try_convert(n, a, b));
    END;
  END LOOP;
  CLOSE cur;
END //
DELIMITER ;
CALL attempt_all();
""")
ALL_RESULTS = "SELECT id, IFNULL(digits, 'NULL'), state, message, IFNULL(tried, 'NULL') FROM results ORDER BY id;"


def check_results(output, when):
    results = [line.split("\t") for line in output.splitlines()]
    check(len(results) == len(cases), f"{when}: {len(results)} results for {len(cases)} cases")
    for case, (_, digits, state, message, tried) in zip(cases, results):
        where = f"({case.input_base}) {case.text[:90]!r} -> ({case.output_base})"
        if case.digits is not None:
            check(digits == case.digits and tried == case.digits and state == "",
                  f"{when}: numerant_convert differs from numerant-186 on {where}: {digits!r} "
                  f"(try {tried!r}, {state} {message}), expected {case.digits!r}")
        else:
            check((state, message) == ("22007", case.message()),
                  f"{when}: numerant_convert's refusal differs from numerant-186's on {where}: "
                  f"{(state, message)!r}, expected {case.message()!r}")
            check(digits == "NULL" and tried == "NULL", f"{when}: a refused {where} gives {digits!r}, try {tried!r}")


output, _ = sql(ALL_RESULTS)
check_results(output, "first run")

# numerant_try_convert's note carries the sentence; in an INSERT under the
# strict sql_mode (the default) it ends nothing, as a warning would.
output, _ = sql("SELECT numerant_try_convert('12A', 10, 2) IS NULL; SHOW WARNINGS;")
refusal = program_cases(reference, 10, 2, [b"12A"])[0]
check(output == f"1\nNote\t1918\t{refusal.message()}\n", f"the try form's note: {output!r}")
output, _ = sql("""CREATE TABLE kept(digits VARBINARY(600));
INSERT INTO kept SELECT numerant_try_convert(number, 10, 2) FROM (SELECT '7' AS number UNION ALL
  SELECT '12A') AS numbers; SELECT IFNULL(digits, 'NULL') FROM kept; SELECT @@sql_mode;""")
check(output.startswith("111\nNULL\n") and "STRICT_TRANS_TABLES" in output,
      f"an INSERT of the try form under the strict sql_mode: {output!r}")
# An error ends the statement, with its code and SQLSTATE.
_, errors = sql("SELECT numerant_convert('12A', 10, 2);", stop_on_error=False)
check(f"ERROR 1918 (22007) at line 1: {refusal.message()}" in errors, f"the error: {errors!r}")

# NULL in any argument: NULL from both, without a word.
output, _ = sql("""
SELECT numerant_convert(NULL, 10, 2) IS NULL, numerant_convert('1', NULL, 2) IS NULL,
       numerant_convert('1', 10, NULL) IS NULL, numerant_try_convert(NULL, 10, 2) IS NULL,
       numerant_try_convert('12A', NULL, 2) IS NULL; SHOW WARNINGS;""")
check(output == "1\t1\t1\t1\t1\n", f"NULL arguments: {output!r}")

# Each type of argument: the number as text or as the server writes a
# number; a base the integer it is, and a base that is no whole number
# refused, never rounded or read up to its first other character.
base_refused = program_cases(reference, 0, 2, [b"7"], (10.7, 2))[0].words
output, _ = sql("""
SELECT numerant_convert(255, 10, 16), numerant_convert(14.5, 10, 2), numerant_convert(1.5e0, 10, 2),
       numerant_convert('ff', 16.0, '10'), numerant_convert('7', 10, 2);""")
check(output == "FF\t1110.1\t1.1\t255\t111\n", f"arguments of each type: {output!r}")
for base in ("10.7", "'10abc'", "4294967306", "65546", "-2", "1e300", "0.5"):
    output, _ = sql(f"SELECT numerant_try_convert('7', {base}, 2) IS NULL; SHOW WARNINGS;")
    check(output.startswith("1\nNote\t1918\t") and output.rstrip().endswith(base_refused),
          f"the base {base}: {output!r}")

# Columns of other character sets: latin1's digits are ASCII; UTF-16's
# bytes are those of no digit (CONVERT(... USING latin1) gives them).
output, _ = sql("""
CREATE TABLE columns(l VARCHAR(20) CHARACTER SET latin1, u VARCHAR(20) CHARACTER SET utf16);
INSERT INTO columns VALUES ('14.5', '14.5');
SELECT numerant_convert(l, 10, 2), numerant_try_convert(u, 10, 2) IS NULL,
       numerant_convert(CONVERT(u USING latin1), 10, 2),
       CHARSET(CONVERT(numerant_convert(l, 10, 2) USING utf8mb4)) FROM columns;""")
check(output == "1110.1\t1\t1110.1\tutf8mb4\n", f"columns of other character sets: {output!r}")

# The functions persist: the same rows after a restart.
restart()
sql("TRUNCATE results; CALL attempt_all();")
output, _ = sql(ALL_RESULTS)
check_results(output, "after a restart")

# Eight clients at once, each converting every case.
EVERYONE = ("SELECT IFNULL(numerant_try_convert(number, input_base, output_base), 'NULL') "
            "FROM cases ORDER BY id;")
expected = "".join(f"{c.digits if c.digits is not None else 'NULL'}\n" for c in cases)
with ThreadPoolExecutor(max_workers=8) as pool:
    outputs = list(pool.map(lambda _: sql(EVERYONE)[0], range(8)))
check(all(o == expected for o in outputs), "eight clients at once: "
      f"{sum(o != expected for o in outputs)} of them differ from numerant-186")

finish(len(cases) * 2)
