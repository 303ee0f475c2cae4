"""The module's types, as a type checker sees them: this file passes
`mypy --strict --warn-unused-ignores`, each marked misuse included as the
error it must be. Not a test to run; tests/python_check.sh checks it."""

import functools
from typing import List, Optional

import numpy
import numpy.typing

import numerant

digits: str = numerant.convert("14.5", 10, 2)
many: List[Optional[str]] = numerant.convert_many(["ff", "G"], 16, 10)
result: numerant.RunResult = numerant.run(["10", "2", "7"], program_name="numerant")
status: int = result.status
try:
    numerant.convert("1A", 10, 2)
except numerant.Refused as refusal:
    reason: str = refusal.reason
    position: Optional[int] = refusal.position
    messages = refusal.messages
arithmetic: str = numerant.arithmetic
by_keyword: str = numerant.convert("ff", input_base=16, output_base=10)
partial_digits: str = functools.partial(numerant.convert, input_base=16, output_base=10)("ff")
by_index: str = numerant.convert("ff", numpy.int64(16), 10)
with_missing: List[Optional[str]] = numerant.convert_many(["ff", None, float("nan")], 16, 10)
raised: List[Optional[str]] = numerant.convert_many(iter(["ff"]), 16, 10, errors="raise")
version_text: str = numerant.__version__
texts_array = numpy.asarray(["ff", "G"], dtype=numpy.str_)
array: numpy.typing.NDArray[numpy.object_] = numerant.convert_many(texts_array, 16, 10)

numerant.convert(b"14.5", 10, 2)  # type: ignore[arg-type]
numerant.convert("14.5", "10", 2)  # type: ignore[arg-type]
wrong: int = numerant.convert("1", 10, 2)  # type: ignore[assignment]
numerant.run("10 2 5", program_name=7)  # type: ignore[arg-type]
numerant.convert("14.5", 10.0, 2)  # type: ignore[arg-type]
numerant.convert(text="14.5", input_base=10, output_base=2)  # type: ignore[call-arg]
numerant.convert("14.5", 10, base=2)  # type: ignore[call-arg]
numerant.convert_many(5, 10, 2)  # type: ignore[call-overload]
numerant.convert_many(["1"], 10, 2, errors="ignore")  # type: ignore[call-overload]
not_a_list: List[Optional[str]] = numerant.convert_many(texts_array, 16, 10)  # type: ignore[assignment]
