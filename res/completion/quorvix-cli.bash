# bash completion for quorvix-cli                              -*- shell-script -*-
# Installed as /usr/share/bash-completion/completions/quorvix-cli.

_quorvix_cli() {
    local cur prev words cword
    _init_completion -n = || return

    local count_opts="--mode --ext --opext --format --summary --no-rows --exclude
        --exclude-dir --gitignore --files-from --null -0 --min-ratio --quiet -q
        --encoding --jobs --save-list --read-list --diff --history --languages --c-escapes
        --list-languages --show-settings --no-saved-settings --help -h --version
        --sort --reverse -r --absolute-paths --verbose -v"
    local diff_opts="--diff --repo --ignore-space --diff-algorithm --no-renames --format
        --all --summary --no-rows --encoding --jobs --ext --opext --mode --languages
        --c-escapes --exclude --exclude-dir --gitignore --no-saved-settings --quiet -q
        --sort --reverse -r --min-ratio --show-settings --help -h"
    local history_opts="--history --repo --tags --every --by-month --by-week --since
        --until --cache --sort --reverse -r --min-ratio --format --encoding --summary
        --ext --opext --mode --languages --c-escapes --exclude --exclude-dir --gitignore
        --jobs --show-settings --no-saved-settings --quiet -q --help -h"

    local diff=0 history=0 w
    for w in "${words[@]:1:cword-1}"; do
        [[ $w == -- ]] && break
        [[ $w == --diff ]] && diff=1
        [[ $w == --history ]] && history=1
    done

    local opt=$prev split=false
    if [[ $cur == --*=* ]]; then
        opt=${cur%%=*}
        cur=${cur#*=}
        split=true
    fi

    case $opt in
        --mode)
            COMPREPLY=($(compgen -W 'auto c pascal vbscript' -- "$cur")); return ;;
        --format)
            COMPREPLY=($(compgen -W 'table csv json md' -- "$cur")); return ;;
        --summary)
            COMPREPLY=($(compgen -W 'syntax ext folder folder:' -- "$cur"))
            [[ ${COMPREPLY-} == *: ]] && compopt -o nospace
            return ;;
        --encoding)
            COMPREPLY=($(compgen -W 'utf-8 cp932' -- "$cur")); return ;;
        --diff-algorithm)
            COMPREPLY=($(compgen -W 'myers patience minimal' -- "$cur")); return ;;
        --sort)
            if ((history)); then
                # A point has no path.
                COMPREPLY=($(compgen -W 'A B C ratio_cb ratio_ca' -- "$cur")); return
            fi
            COMPREPLY=($(compgen -W 'path A B C ratio_cb ratio_ca' -- "$cur")); return ;;
        --languages)
            # A comma-separated list: complete the name after the last comma.
            local head="" last=$cur
            if [[ $cur == *,* ]]; then
                head=${cur%,*},
                last=${cur##*,}
            fi
            local ids
            ids=$("${words[0]}" --list-languages 2>/dev/null | cut -f1)
            COMPREPLY=($(compgen -P "$head" -W "all none $ids" -- "$last"))
            compopt -o nospace
            return ;;
        --files-from|--save-list|--read-list)
            _filedir; return ;;
        --exclude-dir|--repo)
            _filedir -d; return ;;
        --ext|--opext|--exclude|--min-ratio|--jobs|--every|--since|--until)
            return ;;
    esac
    $split && return

    if [[ $cur == -* ]]; then
        if ((diff)); then
            COMPREPLY=($(compgen -W "$diff_opts" -- "$cur"))
        elif ((history)); then
            COMPREPLY=($(compgen -W "$history_opts" -- "$cur"))
        else
            COMPREPLY=($(compgen -W "$count_opts" -- "$cur"))
        fi
        return
    fi
    # A history's RANGE is a revision, not a file.
    ((history)) && return
    _filedir
} &&
    complete -F _quorvix_cli quorvix-cli

# ex: filetype=sh
