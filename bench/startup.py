#!/usr/bin/env python3
"""Start-up of the window against an empty Qt window of the same size.

A third program, the same empty window with one caption, shows how much of the
difference is the font system, which an empty window never loads.

Runs each program many times, alternating, on one Xvfb display (started here
unless DISPLAY is set), and reports the median time from process start to the
first paint and the median peak resident memory, each with its ratio or
difference to the empty window.

    bench/startup.py BUILD_DIR [RUNS]
"""
import os
import statistics
import subprocess
import sys
import time

build = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
programs = {name: f"{build}/bin/startup_{name}" for name in ("newgame", "empty", "label")}

xvfb = None
if not os.environ.get("DISPLAY"):
    xvfb = subprocess.Popen(["Xvfb", ":77", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = ":77"
    time.sleep(1)
os.environ.pop("QT_QPA_PLATFORM", None)

times = {name: [] for name in programs}
memory = {name: [] for name in programs}
try:
    for _ in range(runs):
        for name, path in programs.items():
            started = time.monotonic_ns()
            child = subprocess.Popen([path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            painted = int(child.stdout.read().split()[0])
            _, _, usage = os.wait4(child.pid, 0)
            times[name].append((painted - started) / 1e6)
            memory[name].append(usage.ru_maxrss / 1024)
finally:
    if xvfb:
        xvfb.terminate()

first = {name: statistics.median(values) for name, values in times.items()}
peak = {name: statistics.median(values) for name, values in memory.items()}
print(f"runs: {runs} each")
for name in programs:
    print(f"{name:8} first paint {first[name]:7.1f} ms   peak memory {peak[name]:6.1f} MiB")
for name in ("newgame", "label"):
    print(f"{name:8} against empty: first paint {first[name] / first['empty']:.2f} x, "
          f"memory +{peak[name] - peak['empty']:.1f} MiB")
