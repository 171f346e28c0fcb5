# bash completion for sonaltix-cli

_sonaltix_cli() {
    local cur prev words cword
    _init_completion -n = || return

    local command="" i
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            info | convert | settings | loudness)
                command=${words[i]}
                break
                ;;
        esac
    done

    case $prev in
        --to)
            COMPREPLY=($(compgen -W 'ogg mp3 wav' -- "$cur"))
            return
            ;;
        --if-exists)
            COMPREPLY=($(compgen -W 'rename overwrite skip newer' -- "$cur"))
            return
            ;;
        --tag)
            COMPREPLY=($(compgen -W 'keep none' -- "$cur"))
            return
            ;;
        --replaygain)
            COMPREPLY=($(compgen -W 'keep write drop' -- "$cur"))
            return
            ;;
        -c | --channels)
            COMPREPLY=($(compgen -W '1 2' -- "$cur"))
            return
            ;;
        --bits)
            COMPREPLY=($(compgen -W '8 16' -- "$cur"))
            return
            ;;
        --out)
            _filedir -d
            return
            ;;
        --settings)
            _filedir ini
            return
            ;;
        -b | --bitrate | -r | --rate | --level | -j | --jobs | --set | --title | --artist | \
            --album | --year | --comment | --genre | --track | --normalize | --true-peak)
            return
            ;;
    esac

    local settings_options='--defaults --settings --set --bitrate --rate --channels --bits
        --level --tag --title --artist --album --year --comment --genre --track
        --replaygain --album-gains --normalize --true-peak'
    case $command in
        "")
            COMPREPLY=($(compgen -W 'info convert settings loudness --help --version' -- "$cur"))
            ;;
        info)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--json' -- "$cur"))
            else
                _filedir
            fi
            ;;
        convert)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--to --out --mirror --if-exists --all-pairs --dry-run
                    --jobs --json --null --verbose --quiet $settings_options" -- "$cur"))
            else
                _filedir
            fi
            ;;
        settings)
            COMPREPLY=($(compgen -W "--json --to $settings_options" -- "$cur"))
            ;;
        loudness)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W '--album --json --jobs' -- "$cur"))
            else
                _filedir
            fi
            ;;
    esac
} &&
    complete -F _sonaltix_cli sonaltix-cli
