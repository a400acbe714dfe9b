#!/usr/bin/env bash
# Builds everything and runs every test: once in a plain build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
jobs=$(nproc)

scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

scripts/build.sh build-sanitize -DHOOPFORGE_SANITIZE=ON -DHOOPFORGE_BENCH=OFF
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
