# The extension's own functions; numerant/__init__.py is the interface.
from typing import Callable, Dict, Iterable, List, Optional, SupportsIndex, Tuple

version: str
arithmetic: str
MAX_NUMBER_LENGTH: int
# The reason of each refusal, by the C interface's code for it.
REASONS: Dict[int, str]

class Refused(ValueError):
    """A number the engine refused, with why and the program's messages."""
    text: Optional[str]
    input_base: object
    output_base: object
    reason: str
    messages: Tuple[str, ...]
    surplus_radix_points: int
    radix_points: Optional[int]
    position: Optional[int]
    character: Optional[str]
    length: Optional[int]
    def __init__(self, text: Optional[str], input_base: object, output_base: object, reason: str,
                 messages: Tuple[str, ...], surplus_radix_points: int = ...,
                 radix_points: Optional[int] = ..., position: Optional[int] = ...,
                 character: Optional[str] = ..., length: Optional[int] = ...) -> None: ...

# A base is an int or any object with __index__ (a NumPy integer); a bool
# is refused at run time. A missing number in convert_many may be None, a
# float NaN (Python's or NumPy's) or pandas' NA or NaT: any object here.
def convert(text: str, /, input_base: SupportsIndex, output_base: SupportsIndex) -> str: ...
def convert_many(texts: Iterable[object], /, input_base: SupportsIndex,
                 output_base: SupportsIndex) -> List[Optional[str]]: ...
def run(arguments: Tuple[bytes, ...]) -> Tuple[bytes, bytes, int]: ...
def set_missing_hook(hook: Callable[[object], bool]) -> None: ...
