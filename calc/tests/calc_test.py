"""The Calc add-in in a real, headless Calc, against numerant-186: the
extension installed as a user installs it (unopkg add, into a profile of
the test's own), a sheet of NUMERANT and NUMERANT.REFUSAL cells over the
shared case table and random numbers of every pair of bases, refusals an
error value with the program's words beside it; number cells, odd bases,
IFERROR; the function wizard's names and words; a German UI; and Calc
without the extension, where the names are unknown.

Usage: calc_test.py REFERENCE EXTENSION.oxt [--only-compare]
(--only-compare: the comparison alone, for the canary's extension)"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sql", "tests"))
from expected import (check, finish, program_cases, random_cases, refused_byte,  # noqa: E402
                      shared_table)

import uno  # noqa: E402  (Debian's python3-uno)
from com.sun.star.beans import PropertyValue  # noqa: E402

reference, extension = sys.argv[1:3]
only_compare = "--only-compare" in sys.argv
OFFICE = shutil.which("soffice") or "/usr/lib/libreoffice/program/soffice"
UNOPKG = shutil.which("unopkg") or "/usr/lib/libreoffice/program/unopkg"
NAME_ERROR = 525  # #NAME?


def url(path):
    return "file://" + path


class Office:
    """A headless office of its own: a profile in a temporary folder, the
    extension installed there (or none), the UI in `locale`."""

    def __init__(self, with_extension=True, locale="en-US"):
        self.folder = tempfile.mkdtemp(prefix="numerant-calc-")
        self.environment = [f"-env:UserInstallation={url(self.folder + '/profile')}",
                            f"-env:UNO_SHARED_PACKAGES_CACHE={url(self.folder + '/shared')}"]
        home = dict(os.environ, HOME=self.folder)
        if with_extension:
            # As root unopkg takes --shared alone, into the cache named above.
            shared = ["--shared"] if os.geteuid() == 0 else []
            subprocess.run([UNOPKG, "add", *shared, extension, *self.environment], env=home,
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.set_locale(locale)
        pipe = f"numerant{os.getpid()}x{id(self)}"
        self.process = subprocess.Popen(
            [OFFICE, *self.environment, "--headless", "--invisible", "--norestore", "--nologo",
             f"--accept=pipe,name={pipe};urp;"], env=home,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        for _ in range(600):
            try:
                self.context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
                break
            except Exception:  # not listening yet
                if self.process.poll() is not None:
                    raise SystemExit("calc test: the office ended as it started")
                time.sleep(0.1)
        else:
            raise SystemExit("calc test: the office did not start")
        self.manager = self.context.ServiceManager
        self.desktop = self.manager.createInstanceWithContext("com.sun.star.frame.Desktop", self.context)

    def set_locale(self, locale):
        """The UI's and the locale setting's language, as the profile's
        configuration holds them (written before the office starts)."""
        user = os.path.join(self.folder, "profile", "user")
        os.makedirs(user, exist_ok=True)
        items = "".join(
            f'<item oor:path="/org.openoffice.{path}"><prop oor:name="{name}" oor:op="fuse">'
            f"<value>{locale}</value></prop></item>"
            for path, name in (("Setup/L10N", "ooLocale"), ("Setup/L10N", "ooSetupSystemLocale"),
                               ("Office.Linguistic/General", "UILocale")))
        with open(os.path.join(user, "registrymodifications.xcu"), "w") as xcu:
            xcu.write('<?xml version="1.0" encoding="UTF-8"?>\n<oor:items '
                      'xmlns:oor="http://openoffice.org/2001/registry" '
                      'xmlns:xs="http://www.w3.org/2001/XMLSchema" '
                      f'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">{items}</oor:items>\n')

    def sheet(self):
        hidden = PropertyValue()
        hidden.Name, hidden.Value = "Hidden", True
        self.document = self.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (hidden,))
        return self.document.Sheets.getByIndex(0)

    def descriptions(self):
        """The function wizard's entry of each of numerant's functions."""
        found = {}
        functions = self.manager.createInstanceWithContext("com.sun.star.sheet.FunctionDescriptions",
                                                           self.context)
        for i in range(functions.getCount()):
            entry = {p.Name: p.Value for p in functions.getByIndex(i)}
            if entry["Name"].startswith("NUMERANT"):
                found[entry["Name"]] = entry
        return found

    def close(self):
        try:
            self.document.close(True)
        except Exception:
            pass
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


def fixed_shortest(value):
    """A double as the add-in writes it: its shortest digits that read back
    as it (Python's repr has them), without an exponent."""
    text = repr(float(value))
    sign = "-" if text.startswith("-") else ""
    text = text.lstrip("-")
    if "e" not in text:
        return sign + (text[:-2] if text.endswith(".0") else text)
    mantissa, exponent = text.split("e")
    digits = mantissa.replace(".", "")
    point = (mantissa.index(".") if "." in mantissa else len(mantissa)) + int(exponent)
    if point <= 0:
        return sign + "0." + "0" * -point + digits
    if point >= len(digits):
        return sign + digits + "0" * (point - len(digits))
    return sign + digits[:point] + "." + digits[point:]


def calc_string(text):
    return '"' + text.replace('"', '""') + '"'


def sentence(case, number_literal):
    """The engine's sentence as the add-in gives it, around Calc's literals."""
    head = (f"cannot convert {number_literal} from base {fixed_shortest(case.input_base)} "
            f"to base {fixed_shortest(case.output_base)}: ")
    if "Digits in Input number" in case.words:
        # The cases' texts are ASCII: a byte's index is a character's.
        at = refused_byte(case.text, case.input_base)
        head += f"{calc_string(case.text.decode()[at])} at index {at}: "
    return head + case.words


def compare(office):
    """Every case as text in column A, both functions beside it."""
    sheet = office.sheet()
    cases = [c for c in shared_table() + random_cases(reference, per_pair=2)
             if abs(c.input_base) < 2 ** 53 and abs(c.output_base) < 2 ** 53]
    n = len(cases)
    inputs = sheet.getCellRangeByPosition(0, 0, 2, n - 1)
    inputs.setDataArray(tuple((c.text.decode(), float(c.input_base), float(c.output_base))
                              for c in cases))
    formulas = sheet.getCellRangeByPosition(3, 0, 5, n - 1)
    formulas.setFormulaArray(tuple(
        (f"=NUMERANT(A{r};B{r};C{r})", f"=NUMERANT.REFUSAL(A{r};B{r};C{r})", f"=ISERROR(D{r})")
        for r in range(1, n + 1)))
    office.document.calculateAll()
    results = sheet.getCellRangeByPosition(3, 0, 5, n - 1).getDataArray()
    for case, (digits, words, refused) in zip(cases, results):
        where = f"({case.input_base}) {case.text[:60]!r} -> ({case.output_base})"
        text = case.text.decode()
        literal = calc_string(text[:40])
        if case.digits is not None:
            check(digits == case.digits and refused == 0 and words == "",
                  f"numerant_convert differs from numerant-186 on {where}: {digits!r} "
                  f"({words!r}, error {refused}), expected {case.digits!r}")
        else:
            expected = sentence(case, literal if len(text) <= 40 else f"{literal}... ({len(text)} characters)")
            check(refused == 1 and words == expected,
                  f"NUMERANT's refusal differs from numerant-186's on {where}: error {refused}, "
                  f"{words!r}, expected {expected!r}")
    return n


office = Office()
try:
    compared = compare(office)
    if not only_compare:
        sheet = office.document.Sheets.getByIndex(0)
        # Number cells: their shortest exact decimal, read in the input base.
        values = [14.5, 0.1, -7.25, 255.0, 1e20, 0.3333333333333333, 123456789.125]
        for row, value in enumerate(values):
            sheet.getCellByPosition(7, row).setValue(value)
            sheet.getCellByPosition(8, row).setFormula(f"=NUMERANT(H{row + 1};10;2)")
        # Odd bases: a fraction, a text, too large, an empty cell; IFERROR;
        # empty cells; and a range, which is refused.
        odd = ["=ISERROR(NUMERANT(\"7\";10.7;2))", "=ISERROR(NUMERANT(\"7\";\"10\";2))",
               "=ISERROR(NUMERANT(\"7\";37;2))", "=ISERROR(NUMERANT(\"7\";Z99;2))",
               "=IFERROR(NUMERANT(\"12A\";10;2);\"refused\")", "=NUMERANT(\"\";10;2)",
               "=NUMERANT(Z99;16;2)", "=NUMERANT.REFUSAL(\"7\";10.7;2)",
               "=ISERROR(NUMERANT(H1:H2;10;2))"]
        for row, formula in enumerate(odd):
            sheet.getCellByPosition(10, row).setFormula(formula)
        office.document.calculateAll()
        for row, value in enumerate(values):
            got = sheet.getCellByPosition(8, row).getString()
            want = program_cases(reference, 10, 2, [fixed_shortest(value).encode()])[0].digits
            check(got == want, f"the number cell {value!r}: {got!r}, expected {want!r}")
        got = [sheet.getCellByPosition(10, row).getString() for row in range(len(odd))]
        base_words = program_cases(reference, 0, 2, [b"7"], (10.7, 2))[0].words
        want = ["TRUE", "TRUE", "TRUE", "TRUE", "refused", "0", "0",
                f"cannot convert \"7\" from base 10.7 to base 2: {base_words}", "TRUE"]
        check(got == want, f"odd bases, IFERROR, empty cells: {got!r}, expected {want!r}")
        # The function wizard: the names, the description, the arguments.
        descriptions = office.descriptions()
        entry = descriptions.get("NUMERANT", {})
        arguments = [a.Name for a in entry.get("Arguments", ())]
        check(set(descriptions) == {"NUMERANT", "NUMERANT.REFUSAL"} and
              entry.get("Description", "").startswith("Converts a number from one base") and
              arguments == ["number", "input_base", "output_base"],
              f"the function wizard's entries: {sorted(descriptions)} {entry.get('Description')!r} "
              f"{arguments}")
finally:
    office.close()

if not only_compare:
    # A German UI: a number cell is its value all the same (14,5 shown,
    # 14.5 read), and the wizard speaks German.
    office = Office(locale="de-DE")
    try:
        sheet = office.sheet()
        sheet.getCellByPosition(0, 0).setValue(14.5)
        sheet.getCellByPosition(1, 0).setFormula("=NUMERANT(A1;10;2)")
        office.document.calculateAll()
        got = sheet.getCellByPosition(1, 0).getString()
        check(got == "1110.1", f"a number cell under a German UI: {got!r}")
        description = office.descriptions().get("NUMERANT", {}).get("Description", "")
        check(description.startswith("Wandelt eine Zahl"),
              f"the German wizard: {description!r} (a German UI needs its language pack, "
              "libreoffice-l10n-de)")
    finally:
        office.close()
    # Without the extension the names are unknown: the control.
    office = Office(with_extension=False)
    try:
        sheet = office.sheet()
        sheet.getCellByPosition(0, 0).setFormula('=NUMERANT("14.5";10;2)')
        office.document.calculateAll()
        error = sheet.getCellByPosition(0, 0).getError()
        check(error == NAME_ERROR, f"without the extension NUMERANT gives error {error}, not #NAME?")
    finally:
        office.close()

finish(compared)
