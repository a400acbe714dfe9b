# Hoopforge: the Python package's tests of write() under forks and signals
"""write() under forks and signals: each scene runs in an interpreter of its
own, in a folder of its own, so that what a signal or a fork does there cannot
upset the tests' own process."""

import os
import pathlib
import signal
import subprocess
import sys

import pytest

# What every scene shares; conftest is found beside this file.
PRELUDE = """
import errno, os, resource, signal, threading, time
import hoopforge
from conftest import settled

def temporaries():
    return [name for name in os.listdir() if name.startswith(".hoopforge-")]
"""

# A forked child (multiprocessing's "fork") dying of SIGTERM while this
# process writes: the temporary is this process's, and the child leaves it.
FORKED_CHILD_DIES = """
import multiprocessing
outcome = []
def write():
    try:
        hoopforge.write("class.csv", 2_000_000, seed=1, jobs=1)
        outcome.append("written")
    except OSError as error:
        outcome.append(error)
writer = threading.Thread(target=write)
writer.start()
assert settled(lambda: len(temporaries()) == 1, 60), "the write never began"
child = multiprocessing.get_context("fork").Process(target=time.sleep, args=(60,))
child.start()
child.terminate()
child.join()
assert child.exitcode == -signal.SIGTERM, child.exitcode
still_writing = writer.is_alive()
writer.join()
assert still_writing, "the write ended before the child did: no test"
assert outcome == ["written"], outcome
assert os.path.getsize("class.csv") > 0 and temporaries() == []
"""

# os.fork() while four threads open, write and finish files: every child
# writes its own file (or fails), and none waits for ever on what a thread of
# the parent held at the fork.
FORK_WHILE_THREADS_WRITE = """
stop = threading.Event()
def keep_writing(number):
    while not stop.is_set():
        hoopforge.write(f"thread-{number}.csv", 1, seed=1, jobs=1)
threads = [threading.Thread(target=keep_writing, args=(n,)) for n in range(4)]
for t in threads:
    t.start()
children = []
for number in range(200):
    pid = os.fork()
    if pid == 0:
        try:
            hoopforge.write(f"child-{number}.csv", 1, seed=1, jobs=1)
            os._exit(0)
        except BaseException:
            os._exit(1)
    children.append(pid)
stop.set()
for t in threads:
    t.join()
deadline = time.monotonic() + 60
statuses = []
for pid in children:
    while (done := os.waitpid(pid, os.WNOHANG))[0] == 0 and time.monotonic() < deadline:
        time.sleep(0.001)
    if done[0] == 0:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        statuses.append("hung")
    else:
        statuses.append(os.waitstatus_to_exitcode(done[1]))
assert statuses.count("hung") == 0, f"{statuses.count('hung')} of {len(children)} children hung"
assert statuses == [0] * len(children), statuses
"""

# SIGPIPE at its default (which ends the process) and SIGXFSZ with a handler
# of the program's: write() leaves both as they are, and reports a closed pipe
# and the file size limit as OSError, with no signal left pending.
WRITE_SIGNALS_STAY = """
def dispositions():
    status = dict(line.split(":\\t") for line in open("/proc/self/status").read().splitlines() if ":\\t" in line)
    def of(number):
        for kind in ("SigIgn", "SigCgt", "SigBlk"):
            if int(status[kind], 16) >> (number - 1) & 1:
                return kind
        return "default"
    return {number: of(number) for number in (signal.SIGPIPE, signal.SIGXFSZ)}
caught = []
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
signal.signal(signal.SIGXFSZ, lambda number, frame: caught.append(number))
before = dispositions()
assert before == {signal.SIGPIPE: "default", signal.SIGXFSZ: "SigCgt"}, before
hoopforge.write("class.csv", 3, seed=1)
assert dispositions() == before, dispositions()
kept = open("class.csv", "rb").read()

reader, writer = os.pipe()
os.close(reader)
try:
    hoopforge.write(f"/dev/fd/{writer}", 100_000, seed=1)
    raise AssertionError("a closed pipe was written")
except BrokenPipeError:
    pass

soft, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
resource.setrlimit(resource.RLIMIT_FSIZE, (65536, hard))
try:
    hoopforge.write("class.csv", 100_000, seed=1, jobs=4)
    raise AssertionError("a file past the size limit was written")
except OSError as error:
    assert error.errno == errno.EFBIG, error
resource.setrlimit(resource.RLIMIT_FSIZE, (soft, hard))
assert open("class.csv", "rb").read() == kept and temporaries() == []
assert dispositions() == before, dispositions()
assert signal.sigpending() == set() and caught == [], (signal.sigpending(), caught)
"""

# Many files at once, one a thread, then SIGTERM at its default: every file
# being written goes with the process, however many (the guard once held 64).
STOP_SIGNAL_DURING_MANY_WRITES = """
files = {files}
for number in range(files):
    threading.Thread(target=hoopforge.write, args=(f"class-{{number}}.csv", 2147483647),
                     kwargs=dict(seed=1, jobs=1), daemon=True).start()
assert settled(lambda: len(temporaries()) == files, 60), f"{{len(temporaries())}} of {{files}} writes began"
os.kill(os.getpid(), signal.SIGTERM)
time.sleep(60)
"""

SCENES = {
    "a forked child's SIGTERM leaves the parent's file": (FORKED_CHILD_DIES, 0),
    "a child forked while threads write never hangs": (FORK_WHILE_THREADS_WRITE, 0),
    "SIGPIPE and SIGXFSZ stay the program's, and are still errors": (WRITE_SIGNALS_STAY, 0),
    "SIGTERM during 65 writes leaves no file": (STOP_SIGNAL_DURING_MANY_WRITES.format(files=65), -signal.SIGTERM),
}


@pytest.mark.skipif(not sys.platform.startswith("linux"), reason="needs Linux's fork, signals and /proc")
@pytest.mark.parametrize("scene", SCENES)
def test_signals_and_forks(tmp_path, scene):
    script, status = SCENES[scene]
    here = str(pathlib.Path(__file__).parent)
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, (here, os.environ.get("PYTHONPATH")))))
    ran = subprocess.run([sys.executable, "-c", PRELUDE + script], cwd=tmp_path, env=environment,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=240)
    assert ran.returncode == status, ran.stdout
    left = sorted(p.name for p in tmp_path.iterdir())
    assert not [name for name in left if name.startswith(".hoopforge-")], left
    if status == -signal.SIGTERM:
        assert left == [], left  # no file was finished
