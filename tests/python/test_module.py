# Hoopforge: tests of the Python package against the tool and the golden files
"""hoopforge: the same prospects and files as the tool, in NumPy and pandas."""

import contextlib
import io
import os
import pathlib
import re
import signal
import subprocess
import sys
import threading
import time
import warnings

import numpy
import pandas
import pytest

import hoopforge
from conftest import GOLDEN, GOLDEN_LOGOS, TOOL, settled, tool

FIGURES = ("ppg", "rpg", "orpg", "apg", "spg", "bpg", "topg")
TEXTS = ("level", "first", "last", "college", "logo")


def csv_of(frame, header=False):
    """A frame as the tool writes it: RFC 4180, CRLF, figures as their shortest text."""
    return frame.to_csv(
        index=False, header=header, lineterminator="\r\n", float_format=hoopforge.figure_text
    ).encode()


def test_golden_rows_of_seed_42():
    golden = (GOLDEN / "seed42.csv").read_bytes()
    made = hoopforge.frame(5, seed=42, jobs=2, logo_folder=GOLDEN_LOGOS)
    assert csv_of(made, header=True) == golden
    # One at a time, by number, as dicts.
    rows = pandas.DataFrame([hoopforge.prospect(42, n, logo_folder=GOLDEN_LOGOS) for n in range(5)])
    assert csv_of(rows, header=True) == golden
    # The rarer branches, each made on its own with start.
    branches = (GOLDEN / "seed42-branches.csv").read_bytes()
    lines = branches.split(b"\r\n")
    for number, line in zip((10, 8, 5, 23, 1469), lines[1:]):
        one = hoopforge.frame(1, seed=42, start=number, logo_folder=GOLDEN_LOGOS)
        assert csv_of(one) == line + b"\r\n"
        assert list(one.index) == [number]


@pytest.mark.parametrize("format", ["csv", "jsonl", "json", "bbgm"])
def test_write_gives_the_golden_files(tmp_path, format):
    path = tmp_path / ("class." + format)
    season = 2027 if format == "bbgm" else None  # another format's season is warned of
    hoopforge.write(path, 5, seed=42, format=format, season=season, jobs=3, logo_folder=GOLDEN_LOGOS)
    assert path.read_bytes() == (GOLDEN / ("seed42." + format)).read_bytes()


def test_the_tools_bytes_with_its_logos(tmp_path, tool_logos):
    path = tmp_path / "class.csv"
    hoopforge.write(str(path), 3000, seed=3, header=False, jobs=4)
    expected = tool("--seed", "3", "--count", "3000", "--no-header")
    assert path.read_bytes() == expected
    made = hoopforge.frame(3000, seed=3)
    assert csv_of(made) == expected
    # The package's own logo folder is the tool's.
    assert hoopforge.installed_logo_folder() == tool_logos


def test_columns_order_and_kinds():
    header = tool("--count", "0").decode().rstrip("\r\n").split(",")
    assert list(hoopforge.fields) == header
    columns = hoopforge.draft_class(300, seed=5, jobs=2)
    assert list(columns) == header and columns.seed == 5
    assert pandas.DataFrame(columns).shape == (300, len(header))
    made = hoopforge.frame(300, seed=5, jobs=2)
    assert list(made.columns) == header
    for name in header:
        kind = numpy.float64 if name in FIGURES else object if name in TEXTS else numpy.int64
        assert columns[name].dtype == kind, name
        assert made[name].dtype == (kind if kind is not object else "category"), name
        assert hoopforge.fields[name].dtype == made[name].dtype, name
        assert len(columns[name]) == 300
    assert all(isinstance(v, str) for v in columns["first"])
    one = hoopforge.prospect(5, 7)
    assert list(one) == header
    assert [type(one[name]) for name in header] == [
        float if name in FIGURES else str if name in TEXTS else int for name in header
    ]
    # Row 7 of the class is prospect 7, and any number of jobs makes the same class.
    assert made.iloc[7].tolist() == list(one.values())
    assert made.equals(hoopforge.frame(300, seed=5, jobs=1))


def test_the_documents_list_the_fields_of_the_library():
    source = GOLDEN.parents[1]
    fields = [(f.name, f.meaning) for f in hoopforge.fields.values()]
    assert all(meaning for _, meaning in fields)
    readme = (source / "docs" / "tool.md").read_text().split("## The columns\n", 1)[1].split("\n#", 1)[0]
    assert re.findall(r"^\| `(\w+)` \| (.+) \|$", readme, re.M) == fields
    page = (source / "man" / "hoopforge-cli.6.scd").read_text().split("# COLUMNS\n", 1)[1].split("\n# ", 1)[0]
    assert re.findall(r"^\*(\w+)\*\n\t(.+)$", page, re.M) == fields


def test_texts_are_categoricals_of_the_tables():
    made = hoopforge.frame(20_000, seed=8)
    levels = made["level"].dtype
    assert levels.ordered and list(levels.categories) == ["High School", "Freshman", "Sophomore", "Junior", "Senior"]
    assert (made["level"] >= "Junior").any() and made["level"].min() == "High School"
    assert not made["college"].dtype.ordered and len(made["college"].dtype.categories) == 89
    # Every class, whatever its seed or rows, has the same categories, so that
    # pieces concatenate into categoricals still.
    other = hoopforge.frame(7, seed=9, start=123)
    assert (pandas.concat([made, other]).dtypes == made.dtypes).all()


def test_columns_compute_as_read_csv_reads_the_tools_csv():
    rows = 100_000
    made = hoopforge.frame(rows, seed=2027)
    read = pandas.read_csv(io.BytesIO(tool("--seed", "2027", "--count", str(rows))))
    numbers = [name for name in read.columns if name not in TEXTS]
    assert made[numbers].dtypes.tolist() == read[numbers].dtypes.tolist()
    # Row 54551 scores 1,272 points: its products do not wrap, where int16's did.
    points, games, att = made.points, made.games, made.att
    assert [column[54551] for column in (points, points * 100, games * points)] == [1272, 127200, 35616]
    assert round((points * 100 / att)[54551], 1) == 145.5
    assert (made.games * made.points).equals(read.games * read.points)
    # The texts as categoricals keep the frame at half read_csv's memory or less.
    assert made.memory_usage(deep=True).sum() <= read.memory_usage(deep=True).sum() / 2


def test_without_a_seed_a_drawn_seed_makes_the_class_again(tmp_path):
    once, again = hoopforge.frame(200, jobs=2), hoopforge.frame(200, jobs=2)
    assert not once.equals(again) and once.attrs["seed"] != again.attrs["seed"]
    assert once.equals(hoopforge.frame(200, seed=once.attrs["seed"]))
    columns = hoopforge.draft_class(50)
    assert (columns["points"] == hoopforge.draft_class(50, seed=columns.seed)["points"]).all()
    path = tmp_path / "class.csv"
    seed = hoopforge.write(path, 30, jobs=2)
    assert path.read_bytes() == tool("--seed", str(seed), "--count", "30")
    assert hoopforge.write(path, 3, seed=7) == 7
    # The tool draws one too, and says it in one line once the class is written.
    made = subprocess.run([TOOL, "--count", "30"], check=True, capture_output=True)
    said = re.fullmatch(rb"hoopforge-cli: seed (\d+) \(--seed \1 makes this class again\)\n", made.stderr)
    assert said, made.stderr
    assert made.stdout == tool("--seed", said[1].decode(), "--count", "30")


def test_start_near_the_end_of_the_stream():
    last = 2**58 - 3
    made = hoopforge.frame(3, seed=42, start=last, jobs=2)
    assert list(made.index) == [last, last + 1, last + 2]
    assert csv_of(made) == tool("--seed", "42", "--start", str(last), "--count", "3", "--no-header")
    assert made.loc[last + 2].tolist() == list(hoopforge.prospect(42, 2**58 - 1).values())
    with pytest.raises(ValueError, match=r"^start plus count must be at most 288230376151711744 \(2\^58\)$"):
        hoopforge.draft_class(4, seed=42, start=last)


def test_an_empty_class():
    made = hoopforge.frame(0, seed=1)
    assert list(made.columns) == list(hoopforge.fields) and len(made) == 0
    assert (made.dtypes == hoopforge.frame(1, seed=1).dtypes).all()


# The request's problems are the check's (request_test); here the package's
# names and errors reach it: TypeError for what is no whole number or name,
# ValueError for one out of its range; and the package's own arguments.
COUNT_WORDS = "count must be a whole number from 0 to 2147483647, not "
BAD_ARGUMENTS = [
    (hoopforge.draft_class, dict(count=-1), ValueError, COUNT_WORDS + "-1"),
    (hoopforge.draft_class, dict(count=1.5), TypeError, COUNT_WORDS + "1.5"),
    (hoopforge.draft_class, dict(count="3"), TypeError, COUNT_WORDS + "'3'"),
    (hoopforge.draft_class, dict(count=True), TypeError, COUNT_WORDS + "True"),
    (hoopforge.draft_class, dict(count=1, seed=2**64), ValueError, "seed must be a whole number from 0 to 18446744073709551615, not 18446744073709551616"),
    (hoopforge.draft_class, dict(count=1, start=3), ValueError, "start needs a seed"),
    (hoopforge.frame, dict(count=1, jobs=0), ValueError, "jobs must be a whole number from 1 to 1024, not 0"),
    (hoopforge.frame, dict(count=1, logo_folder=3), TypeError, "logo_folder must be a folder's name, not 3"),
    (hoopforge.prospect, dict(seed=1, number=2**58), ValueError, "number must be a whole number from 0 to 288230376151711743, not 288230376151711744"),
    (hoopforge.prospect, dict(seed=None, number=0), TypeError, "seed must be a whole number from 0 to 18446744073709551615, not None"),
    (hoopforge.write, dict(path="x", count=1, format="xml"), ValueError, "format must be csv, jsonl, json or bbgm, not 'xml'"),
    (hoopforge.write, dict(path="x", count=1, format=None), TypeError, "format must be csv, jsonl, json or bbgm, not None"),
    (hoopforge.write, dict(path="x", count=1, format="bbgm", season=1899), ValueError, "season must be a whole number from 1900 to 2200, not 1899"),
    (hoopforge.write, dict(path="x", count=1, format="json", header=False), ValueError, "header=False is for csv and jsonl, whose pieces join"),
    (hoopforge.write, dict(path="x", count=1, header=0), TypeError, "header must be True or False, not 0"),
    (hoopforge.write, dict(path=None, count=1), TypeError, "path must be a file name, not None"),
    (hoopforge.write, dict(path="", count=1), ValueError, "path needs a file name"),
    (hoopforge.write, dict(path="nul.csv\0.evil", count=2, seed=1), ValueError, "embedded null byte"),
    (hoopforge.write, dict(path=b"nul.csv\0.evil", count=2, seed=1), ValueError, "embedded null byte"),
    (hoopforge.frame, dict(count=1, logo_folder="logos\0/"), ValueError, "embedded null byte"),
    # NumPy's bools are Python's: no whole numbers, but True or False.
    (hoopforge.prospect, dict(seed=numpy.True_, number=0), TypeError, "seed must be a whole number from 0 to 18446744073709551615, not True"),
    (hoopforge.draft_class, dict(count=numpy.bool_(True)), TypeError, COUNT_WORDS + "True"),
    (hoopforge.write, dict(path="x", count=1, header=numpy.int8(0)), TypeError, "header must be True or False, not 0"),
]


@pytest.mark.parametrize("function, arguments, error, words", BAD_ARGUMENTS)
def test_bad_arguments_in_the_tools_words(tmp_path, monkeypatch, function, arguments, error, words):
    monkeypatch.chdir(tmp_path)
    with pytest.raises(error) as raised:
        function(**arguments)
    assert str(raised.value) == words
    assert list(tmp_path.iterdir()) == []  # nothing written


def test_the_help_gives_the_ranges_of_the_check():
    import hoopforge.dask

    helps = "".join(f.__doc__ for f in (hoopforge.prospect, hoopforge.draft_class, hoopforge.write, hoopforge.dask.draft_class))
    ranges = dict(hoopforge._hoopforge.ranges)
    end, most_workers = ranges.pop("class_end"), ranges.pop("most_workers")
    # Every range the help gives is the check's, and the check's every range is in the help.
    assert set(re.findall(r"from (\d+ to \d+)", helps)) == set(ranges.values())
    assert "from " + ranges["count"] in COUNT_WORDS
    assert "at most {}.".format(end) in helps and "{" not in helps
    # The jobs that may be asked for and those that run, as the tool's help gives both.
    jobs = "{}, of which at most {} run".format(ranges["jobs"], most_workers)
    assert "from " + jobs in " ".join(hoopforge.draft_class.__doc__.split())
    assert jobs in tool("--help").decode()


# What the tool says on standard error for an option that changes nothing, or
# a logo folder JSON cannot hold as it is, write() says as a UserWarning, in
# the package's names, the file's bytes unchanged.
STRAY = b"/srv/logos-\xe9"
SEASON_WORDS = "season is for bbgm, so it changes nothing in "
LOGO_WORDS = "the logo folder's name is not UTF-8, so each logo has U+FFFD in place of its stray bytes"
NOTES = [
    (dict(format="csv", season=2030), [SEASON_WORDS + "csv"]),
    (dict(format="jsonl", header=False), ["header=False changes nothing in jsonl, which has no header row"]),
    (dict(format="jsonl", logo_folder=STRAY), [LOGO_WORDS]),
    (dict(format="json", season=2030, logo_folder=STRAY), [SEASON_WORDS + "json", LOGO_WORDS]),
    (dict(format="csv", logo_folder=STRAY), []),
    (dict(format="bbgm", season=2030, logo_folder=STRAY), []),
]


@pytest.mark.parametrize("arguments, said", NOTES)
def test_write_warns_as_the_tool_does(tmp_path, arguments, said):
    path, plain = tmp_path / "class", tmp_path / "plain"
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        hoopforge.write(path, 3, seed=1, **arguments)
    assert [(w.category, str(w.message)) for w in caught] == [(UserWarning, words) for words in said]
    assert all(w.filename == __file__ for w in caught)  # the caller's line
    unused = {"season": None} if arguments["format"] != "bbgm" else {}
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # the logo folder's, said again
        hoopforge.write(plain, 3, seed=1, **{**arguments, "header": True, **unused})
    assert path.read_bytes() == plain.read_bytes()


def test_a_warning_made_an_error_writes_nothing(tmp_path):
    for arguments in (dict(season=2030), dict(format="json", logo_folder=STRAY)):
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            with pytest.raises(UserWarning):
                hoopforge.write(tmp_path / "class", 3, seed=1, **arguments)
        assert list(tmp_path.iterdir()) == []


def test_numpy_whole_numbers_and_bools_are_taken(tmp_path):
    assert len(hoopforge.draft_class(numpy.int64(3), seed=numpy.uint64(2**63))["feet"]) == 3
    path = tmp_path / "class.csv"
    hoopforge.write(path, 2, seed=1, header=numpy.False_)
    assert path.read_bytes() == tool("--seed", "1", "--count", "2", "--no-header")


def test_a_failed_write_raises_oserror_and_leaves_the_old_file(tmp_path):
    with pytest.raises(FileNotFoundError) as raised:
        hoopforge.write(tmp_path / "no" / "such" / "class.csv", 3, seed=1)
    assert raised.value.filename == str(tmp_path / "no" / "such" / "class.csv")
    if os.path.exists("/dev/full"):
        with pytest.raises(OSError) as raised:
            hoopforge.write("/dev/full", 1000, seed=1)
        assert raised.value.errno == 28  # ENOSPC
    if os.geteuid() != 0:  # root may write any file
        kept = tmp_path / "kept.csv"
        kept.write_bytes(b"the earlier file")
        kept.chmod(0o444)
        with pytest.raises(PermissionError) as raised:
            hoopforge.write(kept, 3, seed=1)
        assert raised.value.filename == str(kept) and kept.read_bytes() == b"the earlier file"


# A name as each of open()'s forms gives it, from its bytes.
NAME_FORMS = {
    "str": os.fsdecode,
    "bytes": lambda name: name,
    "path": lambda name: pathlib.Path(os.fsdecode(name)),
}


@pytest.mark.parametrize("form", NAME_FORMS)
def test_names_as_open_takes_them_that_are_not_utf8(tmp_path, form):
    given = NAME_FORMS[form]
    path = os.path.join(os.fsencode(tmp_path), b"class-\xe9t\xe9.csv")
    assert hoopforge.write(given(path), 3, seed=1) == 1
    assert pathlib.Path(os.fsdecode(path)).read_bytes() == tool("--seed", "1", "--count", "3")
    missing = os.path.join(os.fsencode(tmp_path), b"no-\xe9", b"class.csv")
    with pytest.raises(FileNotFoundError) as raised:
        hoopforge.write(given(missing), 3, seed=1)
    assert raised.value.filename == os.fspath(given(missing))  # as open() names it
    # A logo folder of such a name, written and shown as file names are.
    logos = os.path.join(os.fsencode(tmp_path), b"logos-\xe9")
    row = hoopforge.prospect(42, 0, logo_folder=given(logos))
    assert os.fsencode(row["logo"]) == os.path.join(logos, os.fsencode(os.path.basename(row["logo"])))
    assert row["logo"] in hoopforge.frame(1, seed=42, logo_folder=given(logos))["logo"].cat.categories
    hoopforge.write(path, 1, seed=42, header=False, logo_folder=given(logos))
    assert pathlib.Path(os.fsdecode(path)).read_bytes().rstrip(b"\r\n").rsplit(b",", 1)[1] == os.fsencode(row["logo"])


@pytest.mark.parametrize("folder, logos", [
    (pathlib.Path("/srv/logos"), "/srv/logos/"),
    ("/srv/logos", "/srv/logos/"),
    ("/srv/logos/", "/srv/logos/"),
    (b"/srv/logos", "/srv/logos/"),
    ("", ""),  # bare file names
])
def test_a_logo_folder_joins_as_paths_join(folder, logos):
    logo = hoopforge.prospect(42, 0, logo_folder=folder)["logo"]
    assert logo.startswith(logos) and "/" not in logo[len(logos):]
    assert list(hoopforge.draft_class(1, seed=42, logo_folder=folder)["logo"]) == [logo]


def threads():
    return len(os.listdir("/proc/self/task"))


@contextlib.contextmanager
def ctrl_c_inside(function, events):
    """Ctrl-C from another thread a moment after this thread has called the
    library's `function`, so that it arrives while the call runs however slow
    or loaded the machine; "left" joins `events` when the call ends."""
    entered = threading.Event()

    def hook(frame, event, arg):
        if arg is function and event == "c_call":
            entered.set()
        elif arg is function and event in ("c_return", "c_exception"):
            sys.setprofile(None)
            events.append("left")

    def send():
        if entered.wait(60):
            time.sleep(0.05)  # the hook has long returned into the call
            os.kill(os.getpid(), signal.SIGINT)

    sender = threading.Thread(target=send)
    sender.start()
    sys.setprofile(hook)
    try:
        yield
    finally:
        sys.setprofile(None)
        entered.set()
        sender.join()


def test_ctrl_c_stops_a_long_class_and_its_workers():
    before = threads()
    events = []

    def handler(number, frame):
        events.append("handled")
        raise KeyboardInterrupt

    previous = signal.signal(signal.SIGINT, handler)
    try:
        with pytest.raises(KeyboardInterrupt), ctrl_c_inside(hoopforge._hoopforge.draft_class, events):
            hoopforge.draft_class(10_000_000, seed=1, jobs=2)
    finally:
        signal.signal(signal.SIGINT, previous)
    # Python ran the handler while the call ran, which then gave up its class
    # and stopped its workers, rather than after the whole class was made.
    assert events == ["handled", "left"]
    assert settled(lambda: threads() <= before), "a worker outlived the call"


def test_ctrl_c_during_write_leaves_no_file(tmp_path):
    path = tmp_path / "class.csv"
    path.write_bytes(b"the earlier file")
    before = threads()
    with pytest.raises(KeyboardInterrupt), ctrl_c_inside(hoopforge._hoopforge.write, []):
        hoopforge.write(path, 2147483647, seed=1, jobs=2)
    assert path.read_bytes() == b"the earlier file"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["class.csv"]
    assert settled(lambda: threads() <= before), "a worker outlived the call"
    # Python's handler is back: Ctrl-C is still a KeyboardInterrupt.
    assert signal.getsignal(signal.SIGINT) is signal.default_int_handler
    hoopforge.write(path, 2, seed=1)
    assert path.read_bytes() == tool("--seed", "1", "--count", "2")


WRITES_FROM_TWO_THREADS = """
import threading, hoopforge
writers = [threading.Thread(target=hoopforge.write, args=(name, 2147483647), kwargs=dict(seed=1, jobs=1))
           for name in ("first.csv", "second.csv")]
for w in writers: w.start()
for w in writers: w.join()
"""


def test_a_stop_signal_during_writes_from_threads_leaves_no_file(tmp_path):
    # SIGTERM at its default action ends Python, and every file being written
    # goes with it, not only the last one begun.
    child = subprocess.Popen([sys.executable, "-c", WRITES_FROM_TWO_THREADS], cwd=tmp_path)
    both = settled(lambda: len([p for p in tmp_path.iterdir() if p.name.startswith(".hoopforge-")]) == 2, 60)
    child.send_signal(signal.SIGTERM)
    child.wait()
    assert both, "the two writes never began"
    assert child.returncode == -signal.SIGTERM
    assert list(tmp_path.iterdir()) == []


def test_the_gil_is_released_while_a_class_is_made():
    # Another thread, asleep from a moment after the call begins, wakes and
    # runs Python while it lasts: were the GIL held for the whole call, that
    # thread could run again only once the call had returned.
    function = hoopforge._hoopforge.draft_class
    began, ended = threading.Event(), threading.Event()
    seen = []

    def hook(frame, event, arg):
        if arg is function and event == "c_call":
            began.set()
        elif arg is function and event in ("c_return", "c_exception"):
            ended.set()

    def other():
        began.wait(60)
        time.sleep(0.05)  # the hook has long returned into the call, which takes far longer
        seen.append(not ended.is_set())

    watcher = threading.Thread(target=other)
    watcher.start()
    sys.setprofile(hook)
    try:
        hoopforge.draft_class(1_000_000, seed=1, jobs=1)
    finally:
        sys.setprofile(None)
        began.set()
        watcher.join()
    assert seen == [True], "the other thread ran only once the call had returned"
