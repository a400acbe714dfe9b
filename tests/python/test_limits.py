# Hoopforge: the Python package's tests with threads or memory short
"""Threads or memory that run short as workers start: the whole class, as the
tool makes it then, or MemoryError; never the end of the interpreter. Each case
runs in a child process, which sets its own limit after its imports."""

import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

import pandas
import pytest

import hoopforge
from conftest import tool

ROWS = 100_000

# The child: takes the limit, then makes the class both ways and says what came of it.
CHILD = """
import contextlib, hashlib, json, os, resource, sys, warnings
import numpy, pandas, hoopforge
limit, amount, jobs, folder, rows = sys.argv[1], int(sys.argv[2]), json.loads(sys.argv[3]), sys.argv[4], int(sys.argv[5])
hoopforge.frame(10, seed=1, jobs=2)  # everything imported and warm before the limit

def threads_of_this_user():
    count = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.stat("/proc/" + pid).st_uid == os.getuid():
                count += len(os.listdir("/proc/%s/task" % pid))
        except OSError:
            pass
    return count

@contextlib.contextmanager
def limited():
    # The soft limit alone, lifted again for what follows the call.
    kind = resource.RLIMIT_NPROC if limit == "threads" else resource.RLIMIT_AS
    if limit == "threads":  # a few above what this user runs
        most = threads_of_this_user() + amount
    else:  # address space, in KiB above the peak so far
        most = (int(open("/proc/self/status").read().split("VmPeak:")[1].split()[0]) + amount) * 1024
    before = resource.getrlimit(kind)
    resource.setrlimit(kind, (most, before[1]))
    try:
        yield
    finally:
        resource.setrlimit(kind, before)

said = {}
for way in ("draft_class", "write"):
    path = os.path.join(folder, "class.csv")
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        try:
            with limited():
                if way == "write":
                    hoopforge.write(path, rows, seed=1, header=False, jobs=jobs)
                else:
                    frame = hoopforge.frame(rows, seed=1, jobs=jobs)
        except MemoryError:
            said[way] = "MemoryError"
    if way not in said:
        made = open(path, "rb").read() if way == "write" else pandas.util.hash_pandas_object(frame).values.tobytes()
        said[way] = hashlib.sha256(made).hexdigest()
    said[way + " warnings"] = [str(w.message) for w in caught]
print(json.dumps(said))
"""


@pytest.fixture(scope="module")
def whole():
    """What each way makes without a limit: the tool's bytes, and the frame of the same rows."""
    frame = hoopforge.frame(ROWS, seed=1, jobs=1)
    return {
        "write": hashlib.sha256(tool("--seed", "1", "--count", str(ROWS), "--no-header")).hexdigest(),
        "draft_class": hashlib.sha256(pandas.util.hash_pandas_object(frame).values.tobytes()).hexdigest(),
    }


@pytest.fixture(scope="module")
def ordinary_user():
    """The words before the child that run it as an ordinary user, whom the
    thread limit holds (root it does not), or the reason none can."""
    if os.geteuid() != 0:
        return []
    if shutil.which("setpriv") is None:
        return "root is not held to the thread limit, and setpriv is missing to run the case as nobody"
    words = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
    if subprocess.run(words + [sys.executable, "-c", "import hoopforge"], capture_output=True).returncode != 0:
        return "nobody cannot import the package from here (a folder closed to others)"
    return words


def misaligned_runtime():
    """Why memory that runs out cannot be tested with the C++ runtime loaded
    here, or None. LLVM 14's libc++abi throws bad_alloc from an emergency
    buffer misaligned for its libunwind, which then crashes (fixed in LLVM 15)."""
    with open("/proc/self/maps") as maps:
        names = {line.split()[-1] for line in maps if "libc++abi.so" in line}
    for name in names:
        found = re.search(r"/llvm-(\d+)/", os.path.realpath(name))
        if found and int(found.group(1)) < 15:
            return "the package runs on LLVM %s's libc++abi, whose bad_alloc crashes its unwinder" % found.group(1)
    return None


def run_child(before, limit, amount, jobs):
    folder = tempfile.mkdtemp(prefix="hoopforge-limits-")
    os.chmod(folder, 0o777)  # the ordinary user's to write
    try:
        # NumPy's own threads would take the limit before the package's workers.
        environment = dict(os.environ, OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
        return subprocess.run(before + [sys.executable, "-c", CHILD, limit, str(amount), json.dumps(jobs), folder, str(ROWS)],
                              capture_output=True, text=True, env=environment, timeout=300)
    finally:
        shutil.rmtree(folder)


@pytest.mark.parametrize("limit, amount, jobs", [
    # Threads that cannot start: the class by those that did, as the tool makes it.
    ("threads", 4, None),
    ("threads", 4, 16),
    ("threads", 4, 64),
    ("threads", 1, 4),
    # Memory that runs out as workers start: MemoryError or the whole class.
    ("memory", 20_000, 64),
    ("memory", 40_000, 64),
    ("memory", 60_000, 64),
    ("memory", 60_000, None),
    ("memory", 80_000, 64),
    ("memory", 80_000, None),
])
def test_short_threads_or_memory_make_the_whole_class_or_raise(whole, ordinary_user, limit, amount, jobs):
    if not sys.platform.startswith("linux"):
        pytest.skip("the limits are set through Linux's /proc and setrlimit")
    before = []
    if limit == "memory" and misaligned_runtime():
        pytest.skip(misaligned_runtime())
    if limit == "threads":
        if isinstance(ordinary_user, str):
            pytest.skip(ordinary_user)
        before = ordinary_user
    child = run_child(before, limit, amount, jobs)
    assert child.returncode == 0, child.stderr
    said = json.loads(child.stdout)
    for way in ("draft_class", "write"):
        if limit == "threads":
            assert said[way] == whole[way], way
            # Explicit jobs that could not all start say so in the tool's one line.
            unmet = [w for w in said[way + " warnings"] if "could not be met" in w]
            if jobs is None:
                assert unmet == [], way
            else:
                assert len(unmet) == 1 and unmet[0].startswith("jobs=%d could not be met: " % jobs), (way, unmet)
        else:
            assert said[way] in (whole[way], "MemoryError"), way
