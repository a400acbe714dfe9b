#!/usr/bin/python3
# Hoopforge: the Python package's benchmark, a class into pandas and Dask against the tool read by read_csv
"""A class into pandas: hoopforge.frame (with the default threads, one and
eight) against hoopforge-cli read back by pandas.read_csv, and the Dask frame
on 1, 2 and 4 local worker processes.

    bench/python_bench.py BUILD [ROWS [CASE ...]]   (ROWS: 10,000,000 by default)

CASE: the cases whose names hold one of these words ("frame", "dask"); all by default.

Each case runs in a process of its own, which reports its wall time and its
peak resident memory (the tool's own peak beside it), and a frame its own
memory as pandas counts it (memory_usage(deep=True)), beside it with the texts
as object columns of str, as read_csv makes them; the figures are medians of
three runs.
"""

import json
import os
import statistics
import subprocess
import sys
import textwrap

build = os.path.abspath(sys.argv[1])
rows = int(sys.argv[2]) if len(sys.argv) > 2 else 10_000_000
chosen = sys.argv[3:]
python_dir = next(
    os.path.join(root, "")
    for root, folders, files in os.walk(os.path.join(build, "lib"))
    if "hoopforge" in folders and os.path.exists(os.path.join(root, "hoopforge", "__init__.py"))
)
tool = os.path.join(build, "bin", "hoopforge-cli")

PRELUDE = """
import json, resource, subprocess, sys, time
import pandas, hoopforge, hoopforge.dask
def peak_mib():
    for line in open("/proc/self/status"):
        if line.startswith("VmHWM:"):
            return int(line.split()[1]) / 1024
def report(seconds, peak=None, **more):
    print(json.dumps(dict(seconds=seconds, peak_mib=peak or peak_mib(), **more)))
"""

def frame_case(jobs):
    return """
        began = time.perf_counter()
        table = hoopforge.frame(ROWS, seed=1, jobs=JOBS)
        seconds = time.perf_counter() - began
        peak = peak_mib()  # the frame's, before the copy below
        as_objects = table.astype({name: object for name in table.select_dtypes(["category", object]).columns})
        report(seconds, peak, rows=len(table), deep_mb=table.memory_usage(deep=True).sum() / 1e6,
               objects_mb=as_objects.memory_usage(deep=True).sum() / 1e6)
    """.replace("JOBS", str(jobs))


CASES = {
    "hoopforge.frame": frame_case(None),
    "hoopforge.frame, 1 thread": frame_case(1),
    "hoopforge.frame, 8 threads": frame_case(8),
    "hoopforge.draft_class": """
        began = time.perf_counter()
        columns = hoopforge.draft_class(ROWS, seed=1)
        report(time.perf_counter() - began, rows=len(columns["feet"]))
    """,
    "hoopforge-cli | pandas.read_csv": """
        began = time.perf_counter()
        tool = subprocess.Popen([TOOL, "--seed", "1", "--count", str(ROWS)], stdout=subprocess.PIPE)
        table = pandas.read_csv(tool.stdout)
        tool.wait()
        seconds = time.perf_counter() - began
        report(seconds, rows=len(table), tool_peak_mib=resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024,
               deep_mb=table.memory_usage(deep=True).sum() / 1e6)
    """,
}
for workers in (1, 2, 4):
    CASES["dask, {} workers: made and counted there".format(workers)] = """
        from distributed import Client, LocalCluster
        with LocalCluster(n_workers=WORKERS, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, Client(cluster) as client:
            client.run(lambda: __import__("hoopforge.dask"))  # the workers' start-up is not the class's
            began = time.perf_counter()
            made = hoopforge.dask.draft_class(ROWS, 1, 40)
            counted = int(made.map_partitions(len).compute().sum())
            report(time.perf_counter() - began, rows=counted)
    """.replace("WORKERS", str(workers))
    CASES["dask, {} workers: compute() into this process".format(workers)] = """
        from distributed import Client, LocalCluster
        with LocalCluster(n_workers=WORKERS, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, Client(cluster) as client:
            client.run(lambda: __import__("hoopforge.dask"))
            began = time.perf_counter()
            table = hoopforge.dask.draft_class(ROWS, 1, 40).compute()
            report(time.perf_counter() - began, rows=len(table))
    """.replace("WORKERS", str(workers))


def run(case):
    code = PRELUDE + textwrap.dedent(CASES[case]).replace("ROWS", str(rows)).replace("TOOL", repr(tool))
    environment = dict(os.environ, PYTHONPATH=python_dir)
    said = subprocess.run([sys.executable, "-c", code], env=environment, check=True, stdout=subprocess.PIPE).stdout
    return json.loads(said.decode().strip().splitlines()[-1])


print("{:,} rows, {} usable cores, load {:.1f}".format(rows, len(os.sched_getaffinity(0)), os.getloadavg()[0]))
results = {}
for case in [case for case in CASES if not chosen or any(word in case for word in chosen)]:
    runs = [run(case) for _ in range(3)]
    assert all(r["rows"] == rows for r in runs), runs
    seconds = statistics.median(r["seconds"] for r in runs)
    peak = statistics.median(r["peak_mib"] for r in runs)
    results[case] = seconds
    extra = ""
    if "tool_peak_mib" in runs[0]:
        extra = ", the tool's peak {:.0f} MiB".format(statistics.median(r["tool_peak_mib"] for r in runs))
    if "deep_mb" in runs[0]:
        extra += ", the frame {:.1f} MB deep".format(statistics.median(r["deep_mb"] for r in runs))
    if "objects_mb" in runs[0]:
        extra += " ({:.1f} MB with object texts)".format(statistics.median(r["objects_mb"] for r in runs))
    print("{:50} {:7.2f} s  {:6.2f} M rows/s  peak {:6.0f} MiB{}".format(case, seconds, rows / seconds / 1e6, peak, extra))
if {"hoopforge-cli | pandas.read_csv", "hoopforge.frame"} <= results.keys():
    print("hoopforge.frame is {:.1f} times as fast as hoopforge-cli | pandas.read_csv".format(
        results["hoopforge-cli | pandas.read_csv"] / results["hoopforge.frame"]))
if {"hoopforge.frame, 1 thread", "hoopforge.frame, 8 threads"} <= results.keys():
    print("hoopforge.frame on 8 threads is {:.1f} times as fast as on one".format(
        results["hoopforge.frame, 1 thread"] / results["hoopforge.frame, 8 threads"]))
