# bash completion for r5ctl: commands, options, lighting names, files.
_r5ctl()
{
    local cur prev words cword
    if declare -F _init_completion >/dev/null; then
        _init_completion || return
    else
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD-1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi

    local commands="list info profile apply lighting macro export autoswitch help"
    local options="--simulate --simulate-shared --json --quiet --help --version"
    local effects="static breathing wave induction-darken marquee ripple induction-brighten neon marquee-colorful raining marquee-circle spotlight user-define-1 user-define-2 user-define-3 user-define-4 user-define-5"
    local colours="red green yellow blue cyan magenta white loop"

    case $prev in
        --speed) COMPREPLY=($(compgen -W "1 2 3 4 5 6 7" -- "$cur")); return ;;
        --brightness) COMPREPLY=($(compgen -W "0 1 2 3 4 5 6 7" -- "$cur")); return ;;
        --direction) COMPREPLY=($(compgen -W "right left" -- "$cur")); return ;;
        --colour | --color) COMPREPLY=($(compgen -W "$colours" -- "$cur")); return ;;
    esac

    # The command and its arguments so far, options left out.
    local command="" i
    local -a args=()
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --speed | --brightness | --direction | --colour | --color) ((i++)) ;;
            -*) ;;
            *) if [[ -z $command ]]; then command=${words[i]}; else args+=("${words[i]}"); fi ;;
        esac
    done

    if [[ $cur == -* ]]; then
        [[ $command == lighting ]] && options+=" --speed --brightness --direction --colour"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
    fi
    case $command in
        help) ((${#args[@]} == 0)) && COMPREPLY=($(compgen -W "$commands" -- "$cur")) ;;
        profile) ((${#args[@]} == 0)) && COMPREPLY=($(compgen -W "1 2 3 4 5 6 7 8 9 10" -- "$cur")) ;;
        lighting) ((${#args[@]} == 0)) && COMPREPLY=($(compgen -W "$effects" -- "$cur")) ;;
        apply | export) ((${#args[@]} == 0)) && COMPREPLY=($(compgen -f -- "$cur")) ;;
        macro)
            if ((${#args[@]} == 0)); then
                COMPREPLY=($(compgen -f -- "$cur"))
            elif ((${#args[@]} == 1)); then
                COMPREPLY=($(compgen -W "$(seq 1 16)" -- "$cur"))
            fi
            ;;
    esac
}
complete -F _r5ctl r5ctl
