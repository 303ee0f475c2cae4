"""The examples the documentation gives, run: the package's docstrings and
the README's Python example, each as its reader would type it."""

import doctest
import os

import numerant

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def test_the_docstrings_examples():
    failed, tried = doctest.testmod(numerant, optionflags=doctest.ELLIPSIS)
    assert tried > 0 and failed == 0


def test_the_readmes_python_example():
    readme = os.path.join(ROOT, "README.md")
    if not os.path.exists(readme):  # an sdist carries the module's own README alone
        return
    failed, tried = doctest.testfile(readme, module_relative=False)
    assert tried > 0 and failed == 0
