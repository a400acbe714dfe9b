#!/usr/bin/env python3
# Hoopforge: the window's start-up benchmark, first paint and memory against empty Qt windows
"""Start-up of the window against an empty Qt window of the same size.

A third program, the same empty window with one caption and one box, shows how
much of the difference is the font system and the first control of each kind,
which an empty window never loads.

Runs each program many times, alternating, on one Xvfb display (started here
unless DISPLAY is set), and reports the median time from process start to the
first paint and the median peak resident memory, each with its ratio or
difference to the empty window and to the one with a caption and a box. With
--before, the window of another build folder (the code before a change) runs in
the same turns, so that both are measured in the same minutes.

    bench/startup.py BUILD_DIR [RUNS] [--before OTHER_BUILD_DIR]
"""
import argparse
import os
import statistics
import subprocess
import time

arguments = argparse.ArgumentParser()
arguments.add_argument("build")
arguments.add_argument("runs", nargs="?", type=int, default=30)
arguments.add_argument("--before")
options = arguments.parse_args()
programs = {name: f"{options.build}/bin/startup_{name}" for name in ("newgame", "empty", "label")}
if options.before:
    programs["before"] = f"{options.before}/bin/startup_newgame"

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
    for _ in range(options.runs):
        for name, path in programs.items():
            started = time.monotonic_ns()
            child = subprocess.Popen([path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            painted = int(child.stdout.read().split()[0])
            _, _, usage = os.wait4(child.pid, 0)
            times[name].append((painted - started) / 1e6)
            memory[name].append(usage.ru_maxrss)  # KiB on Linux
finally:
    if xvfb:
        xvfb.terminate()

first = {name: statistics.median(values) for name, values in times.items()}
peak = {name: statistics.median(values) for name, values in memory.items()}
print(f"runs: {options.runs} each")
for name in programs:
    print(f"{name:8} first paint {first[name]:7.1f} ms   peak memory {peak[name]:8,.0f} KiB "
          f"({min(memory[name]):,}-{max(memory[name]):,})")
for name in programs:
    if name == "empty":
        continue
    print(f"{name:8} against empty: first paint {first[name] / first['empty']:.2f} x, "
          f"memory {peak[name] - peak['empty']:+,.0f} KiB")
# Against the window with a caption and a box, also as the median of each
# turn's difference, which the machine's drift from minute to minute moves less.
for name in ("newgame", "before"):
    if name in programs:
        turns = statistics.median(m - l for m, l in zip(memory[name], memory["label"]))
        print(f"{name:8} against label: first paint {first[name] / first['label']:.2f} x, "
              f"memory {peak[name] - peak['label']:+,.0f} KiB (turn by turn {turns:+,.0f} KiB)")
