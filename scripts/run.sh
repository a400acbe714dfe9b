#!/usr/bin/env bash
# Builds Hoopforge and opens its window. Needs a desktop session, or xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build >/dev/null
exec build/bin/hoopforge "$@"
