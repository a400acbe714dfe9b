#!/usr/bin/env bash
# Hoopforge: the check of the window's desktop file, AppStream file and icons
# Checks what a desktop reads about the window: the desktop file and the
# AppStream file pass their validators without a word, and every icon size
# the desktop file's Icon names is there.
# desktop_check.sh DESKTOP_FILE METAINFO_FILE ICONS_FOLDER
set -uo pipefail
desktop=$1
metainfo=$2
icons=$3
failures=0

said=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$said" ] \
    || { echo "FAIL: desktop-file-validate: $said"; failures=$((failures + 1)); }
said=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) \
    || { echo "FAIL: appstreamcli validate: $said"; failures=$((failures + 1)); }
grep -q '^I:\|^W:\|^E:' <<<"$said" && { echo "FAIL: appstreamcli validate: $said"; failures=$((failures + 1)); }

id=$(basename "$desktop" .desktop)
grep -qx "Icon=$id" "$desktop" || { echo "FAIL: $desktop does not name the icon $id"; failures=$((failures + 1)); }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || { echo "FAIL: $metainfo does not launch $id.desktop"; failures=$((failures + 1)); }
for size in 16 24 32 48 64 128 256; do
    icon=$icons/${size}x${size}/apps/$id.png
    [ "$(file -b "$icon" 2>/dev/null | cut -d, -f2)" = " $size x $size" ] \
        || { echo "FAIL: $icon is not a $size-pixel PNG"; failures=$((failures + 1)); }
done
[ -f "$icons/scalable/apps/$id.svg" ] || { echo "FAIL: no scalable icon"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "desktop file, AppStream file and icons are clean"
exit $((failures > 0))
