"""The PostgreSQL extension as a database that installed an earlier
release gets it (run inside cluster.py, which stages each release's script
beside the current ones): CREATE EXTENSION at that version, then ALTER
EXTENSION numerant UPDATE along the update scripts to the control file's
version, after which the extension's functions are those of a fresh
install, definitions, flags and comments alike, and convert.

Usage (inside cluster.py): postgresql_update_test.py RELEASES_FOLDER CONTROL"""

import os
import re
import subprocess
import sys

releases_folder, control = sys.argv[1:3]
psql_program = os.path.join(os.environ.get("NUMERANT_PG_BINDIR", "/usr/bin"), "psql")
failures = []


def psql(script):
    run = subprocess.run([psql_program, "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1"],
                         input=script, capture_output=True, text=True, check=False)
    if run.returncode != 0:
        raise SystemExit(f"psql failed: {run.stderr}\n{script}")
    return run.stdout


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


# What the extension holds: each function's whole definition and comment.
HELD = """SELECT pg_get_functiondef(p.oid) || coalesce(obj_description(p.oid, 'pg_proc'), '')
FROM pg_depend d JOIN pg_proc p ON p.oid = d.objid
WHERE d.refobjid = (SELECT oid FROM pg_extension WHERE extname = 'numerant')
  AND d.deptype = 'e' ORDER BY p.proname;"""
VERSION = "SELECT extversion FROM pg_extension WHERE extname = 'numerant';"

current = re.search(r"^default_version = '([^']+)'", open(control).read(), re.M).group(1)
psql("CREATE EXTENSION numerant;")
fresh = psql(HELD)
check(psql(VERSION).strip() == current, f"a fresh install is at {psql(VERSION)!r}, not {current}")
# Two functions, each for a number given as text and as a numeric.
check(fresh.count("CREATE OR REPLACE FUNCTION") == 4, f"a fresh install holds: {fresh}")
psql("DROP EXTENSION numerant;")

released = sorted(re.fullmatch(r"numerant--(.+)\.sql", name).group(1)
                  for name in os.listdir(releases_folder) if re.fullmatch(r"numerant--[^-]+\.sql", name))
check(released, f"no earlier release's script in {releases_folder}")
for version in released:
    psql(f"CREATE EXTENSION numerant VERSION '{version}';")
    check(psql(VERSION).strip() == version, f"created at {version}: {psql(VERSION)!r}")
    psql("ALTER EXTENSION numerant UPDATE;")
    check(psql(VERSION).strip() == current, f"{version} updated to {psql(VERSION)!r}, not {current}")
    check(psql(HELD) == fresh, f"{version} updated holds what a fresh install does not")
    converted = psql("SELECT numerant_convert('14.5', 10, 2), numerant_try_convert('12A', 10, 2) IS NULL;")
    check(converted == "1110.1|t\n", f"{version} updated converts: {converted!r}")
    psql("DROP EXTENSION numerant;")

print(f"{len(released)} releases updated to {current}, {len(failures)} failures")
sys.exit(1 if failures else 0)
