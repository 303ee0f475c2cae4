"""The extension: numerant's engine and C interface compiled from this
source tree (the folders above this one), with the flags its arithmetic
needs, and the binding in src/binding/_numerant.cpp.

Build settings, from the environment:
  NUMERANT_SOFT_FPU=1   the software arithmetic even where long double is
                        the x87's (the same digits; the tests check both)
The build folder is outside the tree (in the system's temporary folder, one
per source tree and arithmetic), emptied at the start of every build, and
every build compiles every source afresh (the engine's headers lie outside
this folder, where setuptools cannot follow them): nothing stale survives a
change."""

import hashlib
import os
import re
import shutil
import tempfile
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
VERSION = re.search(r"project\(numerant VERSION (\d+\.\d+\.\d+)",
                    (ROOT / "CMakeLists.txt").read_text()).group(1)
major, minor, patch = VERSION.split(".")

# The version header the CMake build generates, generated here the same way.
BUILD = Path(tempfile.gettempdir()) / (
    "numerant-python-" + hashlib.sha256(str(ROOT).encode()).hexdigest()[:12])
GENERATED = BUILD / "include"
(GENERATED / "numerant").mkdir(parents=True, exist_ok=True)
version_header = (ROOT / "cmake" / "version.hpp.in").read_text()
for name, value in {"PROJECT_VERSION": VERSION, "PROJECT_VERSION_MAJOR": major,
                    "PROJECT_VERSION_MINOR": minor, "PROJECT_VERSION_PATCH": patch}.items():
    version_header = version_header.replace(f"@{name}@", value)
target = GENERATED / "numerant" / "version.hpp"
if not target.exists() or target.read_text() != version_header:
    target.write_text(version_header)

soft = os.environ.get("NUMERANT_SOFT_FPU", "") not in ("", "0")
# Each build starts from nothing: no object or copied file of an earlier one.
BUILD_BASE = BUILD / ("soft" if soft else "x87")
shutil.rmtree(BUILD_BASE, ignore_errors=True)

extension = Extension(
    "numerant._numerant",
    # Paths inside this folder, as setuptools wants them: src/engine/ holds
    # one file for each source of the conversion library, which includes it.
    sources=["src/binding/_numerant.cpp"] + sorted(
        p.relative_to(HERE).as_posix() for p in (HERE / "src" / "engine").glob("*.cpp")),
    include_dirs=[str(ROOT), str(ROOT / "include"), str(GENERATED)],
    define_macros=[("NUMERANT_SOFT_FPU", "1")] if soft else [],
    # -ffp-contract=off keeps a product and a sum two roundings: the
    # arithmetic depends on it.
    extra_compile_args=["-std=c++20", "-O2", "-g0", "-ffp-contract=off", "-fno-exceptions", "-fno-rtti",
                        "-fvisibility=hidden", "-Wall", "-Wextra"],
    language="c++",
)

class BuildEveryTime(build_ext):
    """Every source compiled, whatever the time stamps say."""

    def finalize_options(self):
        super().finalize_options()
        self.force = True


setup(
    version=VERSION,
    cmdclass={"build_ext": BuildEveryTime},
    ext_modules=[extension],
    options={"build": {"build_base": str(BUILD_BASE)},
             "egg_info": {"egg_base": str(BUILD)}},
)
