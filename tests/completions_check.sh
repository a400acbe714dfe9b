#!/usr/bin/env bash
# Every option that hoopforge-cli --help lists is in its manual page and in
# each shell's completion, and each completion offers the four formats.
# completions_check.sh PROGRAM SOURCE
set -uo pipefail
program=$1
source=$2
failures=0
options=$("$program" --help | grep -oE '(^|[ ,])--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+' | sort -u)
[ -n "$options" ] || { echo "FAIL: no options in $program --help"; exit 1; }
for file in man/hoopforge-cli.6.scd completions/hoopforge-cli.bash completions/_hoopforge-cli \
    completions/hoopforge-cli.fish; do
    for option in $options; do
        # fish names long options without their dashes: -l count.
        case $file in
            *.fish) pattern="-l ${option#--}( |$)" ;;
            *) pattern="(^|[^a-z-])$option([^a-z-]|$)" ;;
        esac
        grep -qE -- "$pattern" "$source/$file" || { echo "FAIL: $file lacks $option"; failures=$((failures + 1)); }
    done
    case $file in completions/*)
        for format in csv jsonl json bbgm; do
            grep -qE "(^|[^a-z])$format([^a-z]|$)" "$source/$file" \
                || { echo "FAIL: $file lacks the format $format"; failures=$((failures + 1)); }
        done
    esac
done
[ "$failures" -eq 0 ] && echo "the manual page and the completions know every option:" $options
exit $((failures > 0))
