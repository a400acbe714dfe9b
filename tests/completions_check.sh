#!/usr/bin/env bash
# Hoopforge: the manual page and the shells' completions say what hoopforge-cli --help says
# Each option that --help lists, with its short name and its words, is in the
# manual page under the same names with the same words; bash completes the
# options, each format after --format and its short name, files after
# --output and nothing after a number's option; fish (where installed) offers
# each option with its words and the formats; zsh's specs (where installed)
# parse and carry each option's names and words.
# completions_check.sh PROGRAM BUILD
set -uo pipefail
program=$1
build=$2
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# --help's options, one a line: names (-n,--count), value (N, FILE, a|b; or
# none), words. A long first column puts the words on the next line.
declare -A words value short
longs=()
while IFS= read -r line; do
    if [[ $line =~ ^\ \ (-[a-z],)?(--[a-z-]+)(\ ([^ ]+))?[^\ ]*( \[[^]]*\])?(\ \ +(.*))?$ ]]; then
        long=${BASH_REMATCH[2]}
        longs+=("$long")
        short[$long]=${BASH_REMATCH[1]%,}
        value[$long]=${BASH_REMATCH[4]}
        words[$long]=${BASH_REMATCH[7]}
    elif [[ $line =~ ^\ {20,}(.*)$ && ${#longs[@]} -gt 0 && -z ${words[${longs[-1]}]} ]]; then
        words[${longs[-1]}]=${BASH_REMATCH[1]}
    fi
done < <("$program" --help)
[ ${#longs[@]} -gt 0 ] || { echo "FAIL: no options in $program --help"; exit 1; }
all_names=()
for long in "${longs[@]}"; do
    [ -n "${words[$long]}" ] || fail "--help gives $long no words"
    all_names+=(${short[$long]} "$long")
    case ${value[$long]} in *\|*) formats=${value[$long]//|/ } ;; esac
done
sorted() { printf '%s\n' "$@" | sort; }

# The manual page as man shows it, each paragraph on one line.
manual=$(LC_ALL=C MANWIDTH=5000 man --nh --nj -l "$build/man/hoopforge-cli.6" 2>/dev/null)
[ -n "$manual" ] || fail "man cannot show $build/man/hoopforge-cli.6"
for long in "${longs[@]}"; do
    heading="${short[$long]:+${short[$long]}, }$long${value[$long]:+ ${value[$long]}}"
    text=$(grep -A1 -x -F -- "       $heading" <<<"$manual" | sed -n 2p)
    [ -n "$text" ] || { fail "the manual page has no heading '$heading'"; continue; }
    [[ $text == *"${words[$long]}."* ]] || fail "the manual page says of $long: $text"
done

# bash: what the completion offers after the words given, the last one being completed.
# shellcheck source=/dev/null
source "$build/completions/hoopforge-cli.bash"
complete -p hoopforge-cli | grep -q -- '-F _hoopforge_cli' || fail "bash has no completion for hoopforge-cli"
offered() {
    COMP_WORDS=(hoopforge-cli "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _hoopforge_cli
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}
[ "$(offered -)" = "$(sorted "${all_names[@]}")" ] || fail "bash offers for -: $(offered - | xargs), not $(sorted "${all_names[@]}" | xargs)"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/class.csv"
for long in "${longs[@]}"; do
    for name in ${short[$long]} "$long"; do
        case ${value[$long]} in
            '') continue ;;
            *\|*) wanted=$(sorted $formats) ;;
            FILE) wanted=$folder/class.csv ;;
            *) wanted= ;;
        esac
        prefix=
        [ "${value[$long]}" != FILE ] || prefix=$folder/cl
        got=$(offered "$name" "$prefix")
        [ "$got" = "$wanted" ] || fail "bash offers after $name: $(xargs <<<"$got")"
    done
done
[ "$(offered --format = j)" = "$(sorted json jsonl)" ] || fail "bash offers after --format=j: $(offered --format = j | xargs)"

# fish: each option with its words, and the formats with --format's short name.
if command -v fish >/dev/null; then
    fish_offers() { fish --no-config -c "source '$build/completions/hoopforge-cli.fish'; complete -C '$1'"; }
    offers=$(fish_offers 'hoopforge-cli -')
    for long in "${longs[@]}"; do
        for name in ${short[$long]} "$long"; do
            grep -q -x -F -- "$name	${words[$long]}" <<<"$offers" || fail "fish offers $name as: $(grep -- "^$name	" <<<"$offers")"
        done
        [[ ${value[$long]} == *\|* ]] || continue
        got=$(fish_offers "hoopforge-cli ${short[$long]:-$long} " | cut -f1 | sort)
        [ "$got" = "$(sorted $formats)" ] || fail "fish offers after ${short[$long]:-$long}: $(xargs <<<"$got")"
    done
else
    echo "fish is not installed: its completion is not checked"
fi

# zsh: the file parses, and each option's entry has its names and its words.
if command -v zsh >/dev/null; then
    zsh -n "$build/completions/_hoopforge-cli" || fail "zsh cannot parse _hoopforge-cli"
    for long in "${longs[@]}"; do
        entry=$(grep -F -- "$long" "$build/completions/_hoopforge-cli" | grep -E -- "[{,(')]$long[=}'[]" | head -1)
        [ -n "$entry" ] || { fail "_hoopforge-cli has no entry for $long"; continue; }
        [ -z "${short[$long]}" ] || [[ $entry == *"{${short[$long]}"* ]] || fail "_hoopforge-cli lacks ${short[$long]}"
        shown=$(sed -E "s/^[^[]*\[//; s/\]([:']).*//; s/'\\\\''/'/g; s/\\\\(.)/\\1/g" <<<"$entry")
        [ "$shown" = "${words[$long]}" ] || fail "_hoopforge-cli says of $long: $shown"
    done
else
    echo "zsh is not installed: its completion is not checked"
fi

[ "$failures" -eq 0 ] && echo "the manual page and the completions say what --help says of:" "${longs[@]}"
exit $((failures > 0))
