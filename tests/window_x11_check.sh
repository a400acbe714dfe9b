#!/usr/bin/env bash
# Hoopforge: the window's check under a real window manager
# The window under a real window manager, openbox inside Xvfb: its client area
# lands where the layout table puts it; at scale 2 on a 1280 x 1024 screen it is
# moved onto the screen; when another program destroys its window, the program
# ends with status 1; closed by the window manager, it ends with status 0.
# window_x11_check.sh PROGRAM CLIENT_AREA_PROGRAM (which prints the table's "LEFT TOP WIDTH HEIGHT")
set -euo pipefail
program=$1
client=$("$2")
read -r left top width height <<<"$client"
for tool in Xvfb openbox xdotool xwininfo xprop python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

wait_for() { # SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds
    local tries=$(($1 * 10))
    shift
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# -noreset: else the server resets whenever its last client leaves, refusing
# connections meanwhile, and one of the first polls below can leave openbox
# without a display (2 runs in 100 under load).
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for 20 test -s "$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(cat "$work/display")
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { echo "openbox did not start on $DISPLAY"; cat "$work/openbox.log" "$work/xvfb.log"; exit 1; }

# Starts the program at a scale; sets pid, window and area, the client area as "X Y WIDTH HEIGHT".
start() {
    QT_SCALE_FACTOR=$1 "$program" >"$work/out" 2>&1 &
    pid=$!
    pids+=("$pid")
    window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$pid" --name '^Hoopforge$' | head -n 1) || true
    [ -n "$window" ] || { echo "no window at scale $1"; cat "$work/out"; exit 1; }
    sleep 0.5 # the window manager's last move
    area=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }')
}

# Destroys a window as another program can, leaving its owner's connection open.
destroy() {
    python3 - "$1" <<'EOF'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = ctypes.c_void_p(x11.XOpenDisplay(None))
x11.XDestroyWindow(display, ctypes.c_ulong(int(sys.argv[1])))
x11.XSync(display, 0)
EOF
}

start 1
[ "$area" = "$client" ] || { echo "client area at scale 1: $area, not $client"; exit 1; }

destroy "$window"
wait_for 30 sh -c "! kill -0 $pid" || { echo "the program runs on without its window"; exit 1; }
status=0
wait "$pid" || status=$?
[ "$status" -eq 1 ] || { echo "ended with status $status, not 1"; cat "$work/out"; exit 1; }
grep -q "the window was destroyed by another program" "$work/out" || { echo "no message"; cat "$work/out"; exit 1; }

# At scale 2 the screen is 640 x 512 to the window: it rises just enough to fit.
start 2
risen=$((top + height > 512 ? 512 - height : top))
expected="$((2 * left)) $((2 * risen)) $((2 * width)) $((2 * height))"
[ "$area" = "$expected" ] || { echo "client area at scale 2: $area, not $expected"; exit 1; }

# Closed as the window manager's close button closes it: asked with
# _NET_CLOSE_WINDOW, openbox sends the window WM_DELETE_WINDOW. No key is
# involved: Alt+F4 missed under load, once in 50 runs even after waiting for
# _NET_ACTIVE_WINDOW to name the window.
python3 - "$window" <<'EOF'
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XInternAtom.restype = ctypes.c_ulong
x11.XDefaultRootWindow.restype = ctypes.c_ulong
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
display = ctypes.c_void_p(x11.XOpenDisplay(None))
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = int(sys.argv[1])
event.xclient.message_type = x11.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
event.xclient.format = 32
event.xclient.data[1] = 2  # from a pager, as a user's click is
substructure = (1 << 19) | (1 << 20)  # SubstructureNotifyMask | SubstructureRedirectMask
x11.XSendEvent(display, ctypes.c_ulong(x11.XDefaultRootWindow(display)), 0, substructure, ctypes.byref(event))
x11.XSync(display, 0)
EOF
wait_for 30 sh -c "! kill -0 $pid" || { echo "closed by the window manager, the program ran on"; exit 1; }
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "closed, it ended with status $status, not 0"; cat "$work/out"; exit 1; }
echo "placed, destroyed and closed as it should be"
