#!/usr/bin/env bash
# Hoopforge: the window program's check, run as a user runs it
# Runs the built window program as a user would: --help and --version answer
# without a display, a missing display is one line and status 1, a stray
# argument or option is status 2 before any display is tried, too few open
# files is one line and status 1, and on the offscreen platform the window
# shows a logo on every press of Randomize, all 89 of them over enough presses.
# window_start_check.sh PROGRAM PROBE_FOLDER
set -uo pipefail
program=$1
probe=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect STATUS STDOUT_PATTERN STDERR_PATTERN [ENV...] -- [ARGS...]; an empty pattern means empty,
# and a pattern for standard error means that one line. limits='-n 6' expect ... runs under `ulimit -n 6`.
expect() {
    local status=$1 out_pattern=$2 err_pattern=$3
    shift 3
    local environment=()
    while [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    (
        [ -z "${limits:-}" ] || ulimit ${limits} || exit 99
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR "${environment[@]}" \
            timeout 60 "$program" "$@"
    ) >"$scratch/out" 2>"$scratch/err"
    local got=$?
    local problem=
    [ "$got" -eq "$status" ] || problem="status $got, not $status"
    if [ -z "$out_pattern" ]; then [ ! -s "$scratch/out" ] || problem+=" stdout not empty"
    else grep -Eq "$out_pattern" "$scratch/out" || problem+=" stdout lacks /$out_pattern/"; fi
    if [ -z "$err_pattern" ]; then [ ! -s "$scratch/err" ] || problem+=" stderr not empty"
    else
        grep -Eq "$err_pattern" "$scratch/err" || problem+=" stderr lacks /$err_pattern/"
        [ "$(wc -l <"$scratch/err")" -eq 1 ] || problem+=" stderr is not one line"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL: ${limits:+ulimit $limits; }${environment[*]} hoopforge $*:$problem"
        sed 's/^/  out: /' "$scratch/out"
        sed 's/^/  err: /' "$scratch/err"
        failures=$((failures + 1))
    fi
}

runtime=XDG_RUNTIME_DIR=$scratch
expect 0 '^Usage: hoopforge \[options\]' '' -- --help
expect 0 '^Usage: hoopforge' '' -- -h
expect 0 '^hoopforge [0-9]+\.[0-9]+\.[0-9]+$' '' -- --version
expect 0 '^hoopforge [0-9]' '' DISPLAY=:987 -- --version
expect 1 '' '^hoopforge: cannot open a display' --
expect 1 '' '^hoopforge: cannot open a display: .*:987' DISPLAY=:987 --
# With Qt's Wayland plugin, neither libwayland nor Qt adds lines of its own.
expect 1 '' '^hoopforge: cannot open a display' WAYLAND_DISPLAY=wayland-987 QT_QPA_PLATFORM=wayland "$runtime" --
expect 1 '' '^hoopforge: cannot open a display' WAYLAND_DISPLAY=wayland-987 QT_QPA_PLATFORM=wayland --
expect 1 '' '^hoopforge: cannot open a display' WAYLAND_DISPLAY=wayland-987 "$runtime" --
# Usage errors are found before any display is tried.
expect 2 '' "^hoopforge: Unknown option 'bogus' \(see --help\)$" -- --bogus
expect 2 '' "^hoopforge: takes no arguments, not 'extra'" -- extra
expect 2 '' "^hoopforge: Missing value after '-platform'" -- -platform
expect 2 '' "^hoopforge: Missing value after '--style'" DISPLAY=:987 -- -platform offscreen --style
# GLib aborts when it cannot make its wakeup pipe: the limit is checked first,
# and a soft limit is raised where the hard one allows.
limits='-n 6' expect 1 '' '^hoopforge: cannot start with 6 open files at most \(ulimit -n\)' DISPLAY=:987 --
limits='-Sn 6' expect 0 '' '^randomize probe: 1 presses, 1 different logos, 0 blank$' \
    QT_PLUGIN_PATH="$probe" QT_QPA_GENERIC_PLUGINS=randomize_probe:1 "$runtime" -- -platform offscreen
# An answer that cannot be written is a failure, not a silent success.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version >/dev/full 2>"$scratch/err"
status=$?
if [ "$status" -ne 1 ] || ! grep -q '^hoopforge: cannot write' "$scratch/err"; then
    echo "FAIL: hoopforge --version >/dev/full: status $status, said: $(cat "$scratch/err")"
    failures=$((failures + 1))
fi
# Qt's own options are taken, not refused.
expect 0 '' '^randomize probe: 1 presses, 1 different logos, 0 blank$' \
    QT_PLUGIN_PATH="$probe" QT_QPA_GENERIC_PLUGINS=randomize_probe:1 "$runtime" -- -platform offscreen
# 30,000 presses reach every college slot, so every logo.
expect 0 '' '^randomize probe: 30000 presses, 89 different logos, 0 blank$' \
    QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$probe" QT_QPA_GENERIC_PLUGINS=randomize_probe:30000 "$runtime" --

[ "$failures" -eq 0 ] && echo "the window starts, refuses and reports as it should"
exit $((failures > 0))
