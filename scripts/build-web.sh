#!/usr/bin/env bash
# Hoopforge: the page's build script
# Builds the page: the library compiled to WebAssembly with Emscripten, and the
# static site around it in build-web/site/ (or the folder given), which any
# static web server can serve as it is (HOOPFORGE_BUILD_JOBS sets how many
# compilers run at once; by default one a core):
#     python3 -m http.server -b 127.0.0.1 -d build-web/site
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --web
folder=${1:-build-web}
emcmake cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release "${@:2}" >/dev/null
cmake --build "$folder" -j "${HOOPFORGE_BUILD_JOBS:-$(nproc)}"
echo "build-web.sh: the page is in $folder/site/" >&2
