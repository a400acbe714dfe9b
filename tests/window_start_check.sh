#!/usr/bin/env bash
# Runs the built window program as a user would: --help and --version answer
# without a display, a missing display is one line and status 1, a stray
# argument is status 2, and on the offscreen platform the window shows a logo
# on every press of Randomize, all 89 of them over enough presses.
# window_start_check.sh PROGRAM PROBE_FOLDER
set -uo pipefail
program=$1
probe=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# expect STATUS STDOUT_PATTERN STDERR_PATTERN [ENV...] -- [ARGS...]; an empty pattern means empty.
expect() {
    local status=$1 out_pattern=$2 err_pattern=$3
    shift 3
    local environment=()
    while [ "$1" != -- ]; do environment+=("$1"); shift; done
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${environment[@]}" \
        timeout 60 "$program" "$@" >"$scratch/out" 2>"$scratch/err"
    local got=$?
    local problem=
    [ "$got" -eq "$status" ] || problem="status $got, not $status"
    if [ -z "$out_pattern" ]; then [ ! -s "$scratch/out" ] || problem+=" stdout not empty"
    else grep -Eq "$out_pattern" "$scratch/out" || problem+=" stdout lacks /$out_pattern/"; fi
    if [ -z "$err_pattern" ]; then [ ! -s "$scratch/err" ] || problem+=" stderr not empty"
    else
        grep -Eq "$err_pattern" "$scratch/err" || problem+=" stderr lacks /$err_pattern/"
        [ "$(grep -vc '^QStandardPaths:' "$scratch/err")" -le 1 ] || problem+=" stderr has more than one line"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL: ${environment[*]} hoopforge $*:$problem"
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
expect 1 '' '^hoopforge: cannot open a display' WAYLAND_DISPLAY=wayland-987 QT_QPA_PLATFORM=wayland "$runtime" --
expect 2 '' "^hoopforge: Unknown option 'bogus'" QT_QPA_PLATFORM=offscreen "$runtime" -- --bogus
expect 2 '' "^hoopforge: takes no arguments, not 'extra'" QT_QPA_PLATFORM=offscreen "$runtime" -- extra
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
