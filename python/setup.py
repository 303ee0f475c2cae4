"""The extension: numerant's engine and C interface compiled from the
numerant source tree (the folder above this one) or, in an sdist, from the
copy of its parts the sdist carries (engine/), with the flags its
arithmetic needs, and the binding in src/binding/_numerant.cpp. The
version, the library's sources and its optimisation are those the whole
project takes from cmake/version.txt, cmake/library_sources.txt and
cmake/library_flags.txt.

Build settings, from the environment:
  NUMERANT_SOFT_FPU=1   the software arithmetic even where long double is
                        the x87's (the same digits; the tests check both)
  NUMERANT_PYTHON_BENCH=1  the benchmark's build (python/bench/): the
                        module with its timing hook, _numerant.time_engine
The build folder is outside the tree (in the system's temporary folder, one
per source tree and arithmetic), emptied at the start of every build, and
every build compiles every source afresh (the engine's headers lie outside
this folder, where setuptools cannot follow them): nothing stale survives a
change."""

import hashlib
import os
import shutil
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.sdist import sdist

HERE = Path(__file__).resolve().parent
# The numerant tree: the folder above, or the sdist's own copy of it.
ROOT = HERE / "engine" if (HERE / "engine" / "cmake" / "version.txt").is_file() else HERE.parent
# What of the tree the extension is built from, and so what an sdist carries.
ENGINE_PARTS = ["LICENSE", "cmake/version.txt", "cmake/library_sources.txt", "cmake/library_flags.txt",
                "cmake/version.hpp.in", "include", "arithmetic", "convert", "cli", "platform"]


def lines_of(name):
    """The lines of one of the project's cmake/*.txt files, comments left out."""
    text = (ROOT / "cmake" / name).read_text()
    return [line.strip() for line in text.splitlines() if line.strip() and not line.startswith("#")]


[VERSION] = lines_of("version.txt")
major, minor, patch = VERSION.split(".")
# The library, and the layout of its C interface by name (the refusals'
# names among it), which the binding reads as the JavaScript package does.
SOURCES = lines_of("library_sources.txt") + ["convert/c_layout.cpp"]
OPTIMISATION = lines_of("library_flags.txt")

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
# NUMERANT_PYTHON_BENCH=1: the benchmark's build, with its timing hook.
bench = os.environ.get("NUMERANT_PYTHON_BENCH", "") not in ("", "0")
# Each build starts from nothing: no object or copied file of an earlier one.
BUILD_BASE = BUILD / ("soft" if soft else "x87")
shutil.rmtree(BUILD_BASE, ignore_errors=True)
shutil.rmtree(BUILD / "numerant.egg-info", ignore_errors=True)

extension = Extension(
    "numerant._numerant",
    # The binding; the library's sources, where they lie, BuildEveryTime
    # compiles beside it (setuptools takes only paths inside this folder).
    sources=["src/binding/_numerant.cpp"],
    include_dirs=[str(ROOT), str(ROOT / "include"), str(GENERATED)],
    define_macros=([("NUMERANT_SOFT_FPU", "1")] if soft else []) +
                  ([("NUMERANT_PYTHON_BENCH", "1")] if bench else []),
    # -ffp-contract=off keeps a product and a sum two roundings: the
    # arithmetic depends on it.
    extra_compile_args=["-std=c++20", *OPTIMISATION, "-g0", "-ffp-contract=off", "-fno-exceptions",
                        "-fno-rtti", "-fvisibility=hidden", "-Wall", "-Wextra"],
    language="c++",
)


class SdistWithTheEngine(sdist):
    """The sdist carries the parts of the tree the extension is built from,
    in engine/, so that it builds on its own."""

    def make_release_tree(self, base_dir, files):
        super().make_release_tree(base_dir, files)
        for part in ENGINE_PARTS:
            source, copy = ROOT / part, Path(base_dir) / "engine" / part
            copy.parent.mkdir(parents=True, exist_ok=True)
            if source.is_dir():
                shutil.copytree(source, copy, dirs_exist_ok=True,
                                ignore=shutil.ignore_patterns("__pycache__", "*.o"))
            else:
                shutil.copy2(source, copy)


class BuildEveryTime(build_ext):
    """Every source compiled, whatever the time stamps say: the binding, and
    the library's sources from the numerant tree (or the sdist's copy)."""

    def finalize_options(self):
        super().finalize_options()
        self.force = True

    def build_extension(self, ext):
        # The library's sources a compiler each, as many at once as there
        # are cores (setuptools alone compiles one after another).
        def compiled(source):
            return self.compiler.compile(
                [str(ROOT / source)], output_dir=self.build_temp, macros=ext.define_macros,
                include_dirs=ext.include_dirs, extra_postargs=ext.extra_compile_args)
        cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
        with ThreadPoolExecutor(max_workers=cores or 1) as pool:
            ext.extra_objects = [obj for objects in pool.map(compiled, SOURCES) for obj in objects]
        super().build_extension(ext)


setup(
    version=VERSION,
    cmdclass={"build_ext": BuildEveryTime, "sdist": SdistWithTheEngine},
    ext_modules=[extension],
    options={"build": {"build_base": str(BUILD_BASE)},
             "egg_info": {"egg_base": str(BUILD)}},
)
