# Hoopforge: the Python package, the library's prospects and classes as dicts, NumPy columns, pandas frames and files
"""Invented college basketball prospects, from the library behind hoopforge-cli.

    prospect(seed, number)              one prospect as a dict
    draft_class(count, seed=None, ...)  a whole class as NumPy columns
    frame(count, seed=None, ...)        the same as a pandas DataFrame
    write(path, count, seed=None, ...)  the tool's file, byte for byte
    fields                              each column's name, meaning and dtype

The same seed gives the same prospects as `hoopforge-cli --seed`, on every
machine and with any number of jobs. Prospect i of a seed is row i of its
class; `start` makes rows start to start + count - 1 alone. A class asked for
without a seed is the class of a seed drawn from the operating system, which
the call gives back (frame(...).attrs["seed"], draft_class(...).seed, the
result of write), so that it can be made again.
"""

from __future__ import annotations

import operator
import os
import sys
import types
from typing import (
    TYPE_CHECKING, Any, Callable, Dict, List, Literal, Mapping, NamedTuple, Optional, SupportsIndex, Tuple, TypedDict,
    TypeVar, Union, cast,
)

from . import _hoopforge

if TYPE_CHECKING:
    import numpy.typing
    import pandas

__all__ = [
    "__version__", "Field", "fields", "Prospect", "Columns", "Format", "PathName", "prospect", "draft_class", "frame",
    "write", "figure_text", "installed_logo_folder",
]

#: The version of Hoopforge, as `hoopforge-cli --version` gives it.
__version__: str = _hoopforge.version


class Field(NamedTuple):
    """One field of a prospect, a column of a class."""

    name: str  #: the column's name, as in the tool's header row
    meaning: str  #: what it is and its unit, in words
    dtype: str  #: its column's dtype in a frame: "int64", "float64" or "category"


def _frame_dtype(kind: str) -> str:
    """The dtype of a frame's column of that kind: the module's block's, the texts' codes made categoricals."""
    return "category" if kind == "text" else _hoopforge.dtypes[kind]


#: The fields by name, in the order of the tool's columns:
#: fields["att2"].meaning is "three-point shots attempted in the season".
fields: Mapping[str, Field] = types.MappingProxyType(
    {name: Field(name, meaning, _frame_dtype(kind)) for name, meaning, kind in _hoopforge.fields}
)


class Prospect(TypedDict):
    """One prospect as prospect() gives it: the fields in the tool's column
    order (see `fields`), whole numbers int, per-game figures float, the rest str."""

    # The library's field table, which a test holds these to.
    feet: int
    inches: int
    age: int
    level: str
    weight: int
    games: int
    att: int
    made: int
    percent1: int
    att2: int
    made2: int
    percent2: int
    att3: int
    made3: int
    percent3: int
    ppg: float
    points: int
    rpg: float
    orpg: float
    rebounds: int
    apg: float
    assists: int
    spg: float
    steals: int
    bpg: float
    blocks: int
    topg: float
    turnovers: int
    first: str
    last: str
    college: str
    logo: str


#: The formats write() takes, as the tool's --format names them (a test holds
#: them to the library's format table).
Format = Literal["csv", "jsonl", "json", "bbgm"]

#: A file's or folder's name, as open() takes one: str (surrogate escapes for
#: bytes that are not UTF-8), bytes, or a path-like object.
PathName = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

_Function = TypeVar("_Function", bound=Callable[..., Any])


def _with_ranges(function: _Function) -> _Function:
    """`function`, its docstring's {count}, {seed} and the like the ranges of the library's check."""
    if function.__doc__:  # none under python -OO
        function.__doc__ = function.__doc__.format_map(_hoopforge.ranges)
    return function


def installed_logo_folder() -> str:
    """Where the logos were installed with this package, ending in a separator.

    The folder the `logo` column names by default: the logos inside the package
    when it was installed from its wheel, <prefix>/share/hoopforge/schools/ from
    `cmake --install`, /usr/share/games/hoopforge/schools/ from the Debian package.
    """
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(os.path.normpath(os.path.join(here, _hoopforge.logos_from_package)), "")


def _name(name: object, argument: str, named: str) -> Union[str, bytes]:
    """A name as the module takes it (str or bytes), or the error open() raises
    for what names none: TypeError ("path must be a file name"), ValueError."""
    if not isinstance(name, (str, bytes, os.PathLike)):
        raise TypeError("{} must be {}, not {!r}".format(argument, named, name))
    given = os.fspath(name)
    if "\0" in os.fsdecode(given):
        raise ValueError("embedded null byte")  # as open() says
    return given


def _folder(logo_folder: Optional[PathName]) -> Union[str, bytes]:
    """The folder the logos are named in, ending in its separator, as paths join: "" stays bare names."""
    if logo_folder is None:
        return installed_logo_folder()
    folder = _name(logo_folder, "logo_folder", "a folder's name")
    return os.path.join(folder, b"") if isinstance(folder, bytes) else os.path.join(folder, "")


@_with_ranges
def prospect(seed: SupportsIndex, number: SupportsIndex, logo_folder: Optional[PathName] = None) -> Prospect:
    """Prospect `number` (from 0) of seed `seed`'s class, made on its own.

    Args:
        seed: the class's seed, a whole number from {seed}.
        number: the prospect's number in the class, from {start}.
        logo_folder: the folder `logo` names (installed_logo_folder() by
            default), joined to each file's name as paths join: "" gives
            bare file names. Any name open() takes.

    Returns:
        A dict keyed by the fields, in the tool's column order (see `fields`
        and `Prospect`): whole numbers are int, per-game figures float, the
        rest str. A figure is the float whose shortest text, repr, is the text
        the window shows.

    Raises:
        TypeError: an argument that is not a whole number (a bool, a float, a
            str), or a logo_folder that is not a folder's name.
        ValueError: a whole number out of its range, in the tool's words, or
            a logo_folder with a null byte.

    Example:
        >>> hoopforge.prospect(42, 0)["level"]
        'Senior'
    """
    return cast(Prospect, _hoopforge.prospect(seed, number, _folder(logo_folder)))


_Made = Tuple[
    int, Dict[str, "numpy.typing.NDArray[Any]"], List[Tuple[str, str, int]], Dict[str, Tuple[List[str], bool]]
]


def _made(
    count: SupportsIndex,
    seed: Optional[SupportsIndex],
    start: SupportsIndex,
    jobs: Optional[SupportsIndex],
    logo_folder: Optional[PathName],
) -> _Made:
    """The class as the module makes it: (seed, blocks by kind, [(name, kind, row)], texts by name)."""
    return _hoopforge.draft_class(count, seed, start, jobs, _folder(logo_folder))


class Columns(Dict[str, "numpy.typing.NDArray[Any]"]):
    """A class as draft_class() gives it: one NumPy array a field, by name, in
    the tool's column order, and the class's seed as `seed`."""

    seed: int  #: the class's seed: the one given, or the one drawn without it

    def __init__(self, columns: Dict[str, "numpy.typing.NDArray[Any]"], seed: int) -> None:
        super().__init__(columns)
        self.seed = seed


@_with_ranges
def draft_class(
    count: SupportsIndex,
    seed: Optional[SupportsIndex] = None,
    start: SupportsIndex = 0,
    jobs: Optional[SupportsIndex] = None,
    logo_folder: Optional[PathName] = None,
) -> Columns:
    """Rows start to start + count - 1 of seed `seed`'s class, as NumPy arrays.

    Made in C++ on `jobs` threads with the GIL released, so other Python
    threads run meanwhile; Ctrl-C stops it at once.

    Args:
        count: how many prospects, from {count}.
        seed: the class's seed, from {seed}.
            Without one, a seed is drawn from the operating system, and the
            result says which.
        start: the number of the first prospect, with a seed only; start +
            count is at most {class_end}.
        jobs: threads, from {jobs}; by default one a core the process may
            use. Any number makes the same class.
        logo_folder: the folder `logo` names, as for prospect().

    Returns:
        Columns, a dict of one array a field, in the tool's column order, each
        `count` long: whole numbers int64, per-game figures float64, texts
        object arrays of str (each distinct text one string object, shared by
        the rows that have it); and its `seed`, the class's seed (an int).

    Raises:
        TypeError: an argument that is not a whole number, or a logo_folder
            that is not a folder's name.
        ValueError: a whole number out of its range, or start without a seed,
            in the tool's words; a logo_folder with a null byte.
        KeyboardInterrupt: Ctrl-C, with every thread stopped.

    Example:
        >>> columns = hoopforge.draft_class(1000, seed=2027)
        >>> columns["ppg"].mean()
        >>> columns.seed
        2027
    """
    import numpy

    seed, blocks, layout, texts = _made(count, seed, start, jobs, logo_folder)
    tables = {name: numpy.array(made, dtype=object) for name, (made, _ranked) in texts.items()}
    return Columns(
        {name: tables[name][blocks[kind][row]] if kind == "text" else blocks[kind][row] for name, kind, row in layout},
        seed,
    )


def frame(
    count: SupportsIndex,
    seed: Optional[SupportsIndex] = None,
    start: SupportsIndex = 0,
    jobs: Optional[SupportsIndex] = None,
    logo_folder: Optional[PathName] = None,
) -> pandas.DataFrame:
    """Rows start to start + count - 1 of seed `seed`'s class, as a pandas DataFrame.

    Made as draft_class() makes its arrays, and laid over them without a copy.

    Args:
        count, seed, start, jobs, logo_folder: as for draft_class(): how many
            prospects, the seed (drawn from the operating system without one),
            the first prospect's number, the threads and the logos' folder.

    Returns:
        A DataFrame with one column a field, in the tool's column order (see
        `fields`), indexed by the prospects' numbers: a RangeIndex from start
        to start + count, so that frame(10, seed=1, start=5) equals
        frame(15, seed=1).iloc[5:]. Whole numbers are int64 (as
        pandas.read_csv reads the tool's CSV), per-game figures float64; the texts are categoricals of the library's tables (the same
        categories in every frame, so frames of one class concatenate):
        `level` ordered from High School to Senior, `first` and `last` of the
        name tables, `college` and `logo` of the college table. attrs["seed"]
        is the class's seed. Height in inches is 12 * feet + inches.

    Raises:
        TypeError, ValueError, KeyboardInterrupt: as draft_class().

    Example:
        >>> table = hoopforge.frame(1_000_000, seed=2027)
        >>> table.groupby("level", observed=True).ppg.mean()   # observed: the categories met
        >>> hoopforge.frame(60).attrs["seed"]        # the seed drawn, to make it again
    """
    import pandas

    seed, blocks, layout, texts = _made(count, seed, start, jobs, logo_folder)
    columns: Dict[str, Any] = {}
    for name, kind, row in layout:
        columns[name] = blocks[kind][row]
        if kind == "text":
            categories, ranked = texts[name]
            columns[name] = pandas.Categorical.from_codes(
                columns[name], dtype=pandas.CategoricalDtype(categories, ordered=ranked)
            )
    # Over the columns as they are, not copied into blocks of their own.
    first = operator.index(start)  # a whole number, as the module has checked
    rows = len(columns[layout[0][0]])
    made = pandas.DataFrame(columns, index=pandas.RangeIndex(first, first + rows), copy=False)
    made.attrs["seed"] = seed
    return made


def figure_text(value: float) -> str:
    """A per-game figure's text as the tool writes it: 12.0 is "12", 5.7 is "5.7".

    Give it to pandas' to_csv as float_format to write the tool's CSV:
    table.to_csv(path, index=False, lineterminator="\r\n", float_format=hoopforge.figure_text).
    """
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


@_with_ranges
def write(
    path: PathName,
    count: SupportsIndex,
    seed: Optional[SupportsIndex] = None,
    start: SupportsIndex = 0,
    format: Format = "csv",
    season: Optional[SupportsIndex] = None,
    header: bool = True,
    jobs: Optional[SupportsIndex] = None,
    logo_folder: Optional[PathName] = None,
) -> int:
    """Writes the file `hoopforge-cli --output path` writes with these options, byte for byte.

    A file appears whole or not at all: it is written beside its name under a
    hidden temporary name and moved into place at the end, so an error,
    Ctrl-C or a signal that ends Python leaves any earlier file untouched.

    Args:
        path: the file, any name open() takes; "-" is standard output.
        count, seed, start, jobs, logo_folder: as for draft_class().
        format: "csv", "jsonl", "json" or "bbgm", as the tool's --format.
        season: the bbgm format's draft year, from {season}; this year by
            default.
        header: False leaves out the header row (--no-header; csv and jsonl
            only), so that pieces of a class join into the whole.

    Returns:
        The class's seed: the one given, or the one drawn without it.

    Raises:
        TypeError, ValueError: as for draft_class(), and for a format, season
            or header the tool would refuse, or a path with a null byte.
        OSError: a file that cannot be written, with its errno and name
            (PermissionError for one you may not write).
        KeyboardInterrupt: Ctrl-C, with the file untouched.

    Example:
        >>> hoopforge.write("class.csv", 60, seed=2027)    # hoopforge-cli --count 60 --seed 2027 --output class.csv
        2027
    """
    name = _name(path, "path", "a file name")
    if not name:
        raise ValueError("path needs a file name")
    if os.fsencode(name) in (b"-", b"/dev/stdout"):
        sys.stdout.flush()  # what Python holds for standard output comes first
    return _hoopforge.write(name, count, seed, start, format, season, header, jobs, _folder(logo_folder))
