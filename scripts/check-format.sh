#!/usr/bin/env bash
# Hoopforge: checks that the C++ is laid out as .clang-format says; with --fix, lays it out so
# The measured tables are left as the tools in tools/bbgm/ write them, and a
# hand-kept table may turn the layout off around itself (clang-format off).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "needs clang-format (apt-get install clang-format)" >&2; exit 1; }
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "check-format.sh: not a git checkout, nothing checked" >&2; exit 0; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' \
    ':!formats/bbgm/bbgm_score_tables.h' ':!formats/include/formats/bbgm/bbgm_game_tables.h')
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}"
else
    clang-format --dry-run --Werror "${files[@]}"
fi
