# bash completion for moneta
_moneta() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    local slots="0 1 2 3 4 5 6 7 8 9 10 11 12 13"
    case $prev in
        --format)
            mapfile -t COMPREPLY < <(compgen -W "text tsv csv json" -- "$cur")
            return ;;
        --base | --relative | --set-rate | --history)
            mapfile -t COMPREPLY < <(compgen -W "$slots" -- "$cur")
            return ;;
        --currencies)
            mapfile -t COMPREPLY < <(compgen -W "all" -- "$cur")
            return ;;
        --source)
            mapfile -t COMPREPLY < <(compgen -W "ecb" -- "$cur")
            mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --report)
            mapfile -t COMPREPLY < <(compgen -f -X '!*.pdf' -- "$cur")
            mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -d -- "$cur")
            return ;;
        --import-history)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --convert | --timeout | --date | --from | --to)
            return ;;
    esac
    local options="--convert --base --rates --export --format --report --relative --set-rate
        --update --source --currencies --dry-run --timeout --force --password-stdin --scripted
        --import-history --date --history --from --to --help --version"
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
}
complete -F _moneta moneta
