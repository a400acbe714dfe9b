# Hoopforge: the Python tests' shared fixtures
"""What the Python tests share: the tool, the golden files, the tool's logo
folder, and waiting for what happens in another thread or process."""

import os
import pathlib
import subprocess
import time

import pytest

TOOL = os.environ["HOOPFORGE_CLI"]
GOLDEN = pathlib.Path(os.environ["HOOPFORGE_GOLDEN"])
# The golden files name the logo folder so.
GOLDEN_LOGOS = "{schools}/"


def tool(*arguments):
    """The tool's standard output for these arguments."""
    return subprocess.run([TOOL, *arguments], check=True, stdout=subprocess.PIPE).stdout


def settled(condition, seconds=10):
    """Whether `condition` holds within `seconds`: another thread or process
    makes it hold (a joined thread's entry in /proc lingers for a moment after
    the join)."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.001)
    return True


@pytest.fixture(scope="session")
def tool_logos():
    """The folder the tool names its logos in, taken from a row it writes."""
    row = tool("--seed", "1", "--no-header").decode().rstrip("\r\n")
    return os.path.dirname(row.rsplit(",", 1)[1]) + os.sep
