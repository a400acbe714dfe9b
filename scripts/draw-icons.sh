#!/usr/bin/env bash
# Hoopforge: the script that renders the program's icon
# Renders the program's icon, drawn by hand in desktop/icons/hicolor/scalable,
# at the pixel sizes desktops ask for. The results are committed; the build
# does not run this.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v rsvg-convert >/dev/null || { echo "needs rsvg-convert (apt-get install librsvg2-bin)" >&2; exit 1; }

id=io.github.hoopforge.Hoopforge
icons=desktop/icons/hicolor
for size in 16 24 32 48 64 128 256; do
    mkdir -p "$icons/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" "$icons/scalable/apps/$id.svg" -o "$icons/${size}x${size}/apps/$id.png"
done
echo "drew the icon at 7 sizes" >&2

# The page's icons for its web app manifest: the icon at 192 and 512 pixels,
# and a maskable one, the ball within the middle 60 % on a full ground, which
# a launcher may cut to any shape.
web=web/icons
mkdir -p "$web"
for size in 192 512; do
    rsvg-convert -w "$size" -h "$size" "$icons/scalable/apps/$id.svg" -o "$web/icon-$size.png"
done
rsvg-convert -w 308 -h 308 --page-width 512 --page-height 512 --left 102 --top 102 --background-color '#1d4f91' \
    "$icons/scalable/apps/$id.svg" -o "$web/icon-maskable-512.png"
echo "drew the page's icons" >&2
