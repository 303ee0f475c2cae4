"""NUMERANT against Calc's own BASE() over the same integers, side by side
in one run: a headless Calc converting three flat sheets of 100,000 rows to
CSV (the integers alone, then each with a column of NUMERANT(A; 10; 16) or
of BASE(A; 16)), round after round alternating; each sheet's median and
best time, and the two functions' cost, less the sheet of integers alone,
as a ratio to BASE()'s. The extension is installed with unopkg into a
profile of the run's own.

  bench/calc.py EXTENSION.oxt [--rows N] [--rounds R]
"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import tempfile
import time

HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document '
        'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
        'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
        '<office:body><office:spreadsheet><table:table table:name="S">\n')
TAIL = '</table:table></office:spreadsheet></office:body></office:document>\n'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("extension")
    parser.add_argument("--rows", type=int, default=100_000)
    parser.add_argument("--rounds", type=int, default=5)
    arguments = parser.parse_args()
    work = tempfile.mkdtemp(prefix="numerant-calc-bench-")
    try:
        environment = [f"-env:UserInstallation=file://{work}/profile",
                       f"-env:UNO_SHARED_PACKAGES_CACHE=file://{work}/shared"]
        home = dict(os.environ, HOME=work)
        shared = ["--shared"] if os.geteuid() == 0 else []
        subprocess.run(["unopkg", "add", *shared, arguments.extension, *environment], env=home,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        rng = random.Random(20270103)
        values = [rng.randrange(1 << 40) for _ in range(arguments.rows)]
        sheets = {"the integers alone": None, "BASE(A; 16)": "BASE([.A{r}];16)",
                  "NUMERANT(A; 10; 16)": "ORG.NUMERANT.CALC.NUMERANT.NUMERANT([.A{r}];10;16)"}
        paths = {}
        for i, (name, formula) in enumerate(sheets.items()):
            paths[name] = f"{work}/sheet{i}.fods"
            with open(paths[name], "w") as out:
                out.write(HEAD)
                for r, value in enumerate(values, 1):
                    cell = f'<table:table-cell office:value-type="float" office:value="{value}"/>'
                    if formula:
                        cell += f'<table:table-cell table:formula="of:={formula.format(r=r)}"/>'
                    out.write(f"<table:table-row>{cell}</table:table-row>\n")
                out.write(TAIL)
        times = {name: [] for name in sheets}
        outputs = {}
        for _ in range(arguments.rounds):
            for name, path in paths.items():
                started = time.perf_counter()
                subprocess.run(["soffice", *environment, "--headless", "--convert-to", "csv",
                                "--outdir", f"{work}/out", path], env=home, check=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                times[name].append(time.perf_counter() - started)
                outputs[name] = open(f"{work}/out/{os.path.basename(path)[:-5]}.csv").read()
        base_rows = outputs["BASE(A; 16)"].splitlines()
        ours_rows = outputs["NUMERANT(A; 10; 16)"].splitlines()
        assert base_rows == ours_rows and len(base_rows) == arguments.rows, "the digits differ"
        floor = statistics.median(times["the integers alone"])
        print(f"Calc, {arguments.rows:,} integers below 2^40 to base 16 ({arguments.rounds} rounds):")
        for name, measured in times.items():
            print(f"  {name:<22} median {statistics.median(measured):7.3f} s  best {min(measured):7.3f} s")
        cost = {name: statistics.median(times[name]) - floor for name in ("BASE(A; 16)", "NUMERANT(A; 10; 16)")}
        print(f"  the functions' own time, less the integers alone: BASE {cost['BASE(A; 16)']:.3f} s, "
              f"NUMERANT {cost['NUMERANT(A; 10; 16)']:.3f} s, ratio "
              f"{cost['NUMERANT(A; 10; 16)'] / cost['BASE(A; 16)']:.2f}")
        whole = statistics.median(times["NUMERANT(A; 10; 16)"]) / statistics.median(times["BASE(A; 16)"])
        print(f"  the whole conversion, NUMERANT's sheet against BASE's: {whole:.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
