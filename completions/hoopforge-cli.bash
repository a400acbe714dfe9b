# bash completion for hoopforge-cli

_hoopforge_cli()
{
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    # --opt=value is split at the '=' by bash's COMP_WORDBREAKS.
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD-2]}
    fi
    case $prev in
        --format)
            mapfile -t COMPREPLY < <(compgen -W 'csv jsonl json bbgm' -- "$cur")
            return
            ;;
        --output)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        --count | --seed | --start | --jobs | --season)
            return
            ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W '--count --seed --start --no-header --jobs --format --output --season -h --help --version' -- "$cur")
}
complete -F _hoopforge_cli hoopforge-cli
