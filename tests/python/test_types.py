# Hoopforge: tests of the Python package's types under mypy --strict and stubtest
"""hoopforge's types as a user's type checker sees them: mypy --strict over a
script that calls every function and one that gets arguments wrong, the
stub of the compiled module against the module itself, and the types' names
against the library's tables."""

import os
import pathlib
import subprocess
import sys
import typing

import pytest

import hoopforge
from hoopforge import _hoopforge

pytest.importorskip("mypy", reason="mypy (Debian's python3-mypy) is not installed")

USE = pathlib.Path(__file__).with_name("typed_use.py")
WRONG = """import hoopforge
hoopforge.frame("ten", seed=1.5)
hoopforge.write(3, 1, header="no")
hoopforge.write("class.xlsx", 10, format="xlsx")
hoopforge.prospect(1, 2)["height"]
"""


def run(folder, *command, **environment):
    """The exit status and report of `python -m command`, run in `folder`, where its cache goes."""
    done = subprocess.run(
        [sys.executable, "-m", *command], cwd=folder, env=dict(os.environ, **environment),
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
    )
    return done.returncode, done.stdout


@pytest.fixture(scope="module")
def checked(tmp_path_factory):
    """mypy --strict over the two scripts at once, with the package found as an installed one is."""
    folder = tmp_path_factory.mktemp("mypy")
    (folder / "wrong.py").write_text(WRONG)
    return run(folder, "mypy", "--strict", str(USE), "wrong.py")[1].splitlines()


def test_a_users_script_passes_strict_and_sees_the_types(checked):
    assert [line for line in checked if line.startswith(str(USE)) and "Revealed type" not in line] == []
    revealed = [line.split("Revealed type is ", 1)[1] for line in checked if "Revealed type" in line]
    assert revealed == [
        '"builtins.float"', '"builtins.str"', '"hoopforge.Columns"', '"builtins.int"', '"builtins.str"',
    ]


def test_wrong_arguments_are_flagged(checked):
    flagged = [line.split(": error: ")[0] + " " + line.split('"')[1] for line in checked if ": error: " in line]
    assert flagged == [
        "wrong.py:2 frame", "wrong.py:2 seed", "wrong.py:3 write", "wrong.py:3 header", "wrong.py:4 format",
        "wrong.py:5 Prospect",
    ], checked


def test_the_types_are_the_librarys_fields_and_formats():
    # Each key of a prospect, in the table's order, of its kind's type.
    kinds = {"whole": int, "figure": float, "text": str}
    keys = typing.get_type_hints(hoopforge.Prospect)
    assert list(keys.items()) == [(name, kinds[kind]) for name, _, kind in _hoopforge.fields]
    one = hoopforge.prospect(5, 7)
    assert [(name, type(value)) for name, value in one.items()] == list(keys.items())
    assert typing.get_args(hoopforge.Format) == tuple(_hoopforge.formats)


def test_the_package_is_strict_and_its_stub_is_the_module(tmp_path):
    # The package as a source of its own, with the types of NumPy (pandas has none here).
    status, said = run(tmp_path, "mypy", "--strict", "--ignore-missing-imports", "-m", "hoopforge",
                       MYPYPATH=os.environ["PYTHONPATH"])
    assert status == 0, said
    status, said = run(tmp_path, "mypy.stubtest", "hoopforge._hoopforge")
    assert status == 0, said
