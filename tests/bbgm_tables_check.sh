#!/usr/bin/env bash
# Hoopforge: the check that the Basketball GM export's generated tables are current
# Remakes the Basketball GM export's two generated tables and fails, showing
# where, when either differs from the committed one:
#   bbgm_tables_check.sh PYTHON TOOLS_FOLDER BBGM_CALIBRATE GAME_TABLES SCORE_TABLES
set -uo pipefail
python=$1 tools=$2 calibrate=$3
declare -A committed=([bbgm_game_tables.h]=$4 [bbgm_score_tables.h]=$5)
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT

status=0
remade() { # name, then the command that writes it
    local name=$1
    shift
    if ! "$@" > "$made/$name"; then
        echo "FAIL: $* did not finish"
        status=1
    elif ! diff -u "${committed[$name]}" "$made/$name"; then
        echo "FAIL: $name is not what '$*' makes now; write it again with that command"
        status=1
    fi
}
remade bbgm_game_tables.h "$python" "$tools/bbgm-game-tables.py" "$tools/draft-prospects.json"
remade bbgm_score_tables.h "$calibrate"
exit $status
