#!/usr/bin/env bash
# Hoopforge: the build script
# Configures and builds one build folder: build.sh FOLDER [cmake options...]
# The build type is CMakeLists.txt's default unless an option sets it.
# HOOPFORGE_BUILD_JOBS sets how many compilers run at once (by default one a core).
# Configure shows its notices and warnings (such as scdoc missing, which
# leaves out the manual pages), not its routine status lines.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
shift
cmake -S . -B "$folder" -G Ninja --log-level=NOTICE "$@"
cmake --build "$folder" -j "${HOOPFORGE_BUILD_JOBS:-$(nproc)}"
