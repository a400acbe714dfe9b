#!/usr/bin/env bash
# Hoopforge: the script that builds the window and opens it
# Builds the two programs, without the tests and benchmarks or their packages,
# in build-run/ and opens the window. Needs a desktop session, or xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build-run -DHOOPFORGE_TESTS=OFF -DHOOPFORGE_BENCH=OFF >/dev/null
exec build-run/bin/hoopforge "$@"
