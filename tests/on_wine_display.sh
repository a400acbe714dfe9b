#!/usr/bin/env bash
# Hoopforge: runs a command on a display and Wine session of its own, for the Windows tests
# The display is Xvfb, at 1280 x 1024 unless --screen WxH, with a Wine
# server for PREFIX that lasts the whole command and is ended after it, its
# windows framed by Wine itself as Windows frames them (no window manager):
#   on_wine_display.sh [--fresh] [--dpi N] [--screen WxH] [--without-wine-faces] PREFIX COMMAND [ARGUMENTS...]
# --fresh makes PREFIX anew first; --dpi sets the screen's dots per inch (96
# by default); --without-wine-faces leaves the prefix with the host's faces
# alone (no Tahoma, no MS Sans Serif). The Wine processes of a command share
# one desktop on its display, which no other test's processes reach. Skipped
# (status 77) without Xvfb.
set -uo pipefail
fresh=false dpi=96 screen=1280x1024 wine_faces=true
while [ $# -gt 0 ]; do
    case $1 in
        --fresh) fresh=true ;;
        --dpi) dpi=$2; shift ;;
        --screen) screen=$2; shift ;;
        --without-wine-faces) wine_faces=false ;;
        *) break ;;
    esac
    shift
done
prefix=$1
shift
wine_env=("$(dirname "$0")/../scripts/wine.sh" "$prefix")
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is not installed"; exit 77; }

work=$(mktemp -d)
xvfb=
cleanup() {
    "${wine_env[@]}" wineserver -k 2>/dev/null
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# -noreset: else the server resets whenever its last client leaves.
Xvfb -displayfd 3 -noreset -screen 0 "${screen}x24" -dpi "$dpi" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(cat "$work/display")

if $fresh; then rm -rf "$prefix"; fi
mkdir -p "$prefix"
"${wine_env[@]}" wineserver -p
"${wine_env[@]}" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
"${wine_env[@]}" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
# Wine reads the density as its session starts, and the first command above
# started one (on a fresh prefix, at 96): the command gets a session of its own.
"${wine_env[@]}" wineserver -k
"${wine_env[@]}" wineserver -w
"${wine_env[@]}" wineserver -p
# Debian's Wine looks for its own faces (Tahoma, MS Sans Serif, and Marlett,
# which draws the frame's buttons) beside its data folder rather than where
# fonts-wine puts them: the prefix gets them where Windows keeps its faces.
faces=$prefix/drive_c/windows/Fonts
if [ -d /usr/share/wine/fonts ]; then
    for face in /usr/share/wine/fonts/*; do
        if $wine_faces; then cp -n "$face" "$faces/"; else rm -f "$faces/$(basename "$face")"; fi
    done
fi
"$@"
