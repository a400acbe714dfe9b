#!/usr/bin/env bash
# Hoopforge: the Windows window's check under Wine, run as a user runs it
# The Windows window run as a user runs it, under Wine on a display of its own
# (run by on_wine_display.sh): its client area and controls where the layout
# table puts them (on a screen too small for it, in what scrolls, scrolling to
# Randomize), presses that fill every box and show a logo, a screenshot
# in which the logo shows, its close box ending it with status 0; then, with
# logos that are no pictures beside a copy of it, presses that fill every box,
# leave the picture blank and say why, the window answering throughout.
#   win32_window_check.sh PREFIX PROGRAM PROBE [SCREENSHOT]
set -uo pipefail
prefix=$1 program=$2 probe=$3
wine=("$(dirname "$0")/../scripts/wine.sh" "$prefix" wine)
command -v import >/dev/null || { echo "skipped: ImageMagick is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
screenshot=${4:-$work/screenshot.png}
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Starts the program in the background, its output in $work/out; sets pid.
start() {
    "${wine[@]}" "$1" >"$work/out" 2>&1 &
    pid=$!
}
# Closes the window by its close box: the program ends with status 0.
finish() {
    "${wine[@]}" "$probe" close || fail "the window did not close"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || { fail "the program ended with status $status"; cat "$work/out"; }
}

start "$program"
"${wine[@]}" "$probe" layout || fail "the window is not placed as the layout table says"
"${wine[@]}" "$probe" press 3 logo >"$work/press" || fail "presses did not show a prospect and its logo"
cat "$work/press"
# The screenshot: the window with its frame, and in it the logo.
where() { sed -n "s/.*$1 at \(-*[0-9]*\) \(-*[0-9]*\) \([0-9]*\) \([0-9]*\).*/\3x\4+\1+\2/p" "$work/press"; }
window_area=$(where window) picture_area=$(where picture)
if [ -n "$window_area" ] && [ -n "$picture_area" ]; then
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "$window_area" +repage "$screenshot"
    colours=$(convert "$work/root.png" -crop "$picture_area" +repage -unique-colors -format '%w' info:)
    [ "${colours:-0}" -gt 8 ] || fail "the screenshot's picture has ${colours:-no} colours: no logo"
    echo "screenshot: $screenshot, the window at $window_area, its picture in $colours colours"
else
    fail "the probe did not say where the window is"
fi
finish

# Logos that are no pictures: a text, one cut short, and a folder, in turn.
bad=$work/bad
mkdir -p "$bad/schools"
cp "$program" "$bad/"
turn=0
for logo in "$(dirname "$program")"/schools/*.gif; do
    name=$bad/schools/$(basename "$logo")
    case $((turn++ % 3)) in
        0) echo "not a picture" >"$name" ;;
        1) head -c 40 "$logo" >"$name" ;;
        2) mkdir "$name" ;;
    esac
done
start "$bad/$(basename "$program")"
"${wine[@]}" "$probe" press 5 blank || fail "presses with bad logos did not leave the picture blank"
finish
grep -Eq 'hoopforge: Could not show .*schools.*: (not a GIF picture|the file is truncated|it is a folder)' "$work/out" ||
    { fail "the window did not say why the picture is blank"; cat "$work/out"; }

[ "$failures" -eq 0 ] && echo "the window starts, is placed, presses, shows, refuses and closes as it should"
exit $((failures > 0))
