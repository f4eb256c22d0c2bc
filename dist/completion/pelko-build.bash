# bash completion for pelko-build
#
# Options; template names from the data folder (the one --data-dir names on the line, or the
# edition beside the real program); files by the extension an option takes.

# The data folder the command line would use.
_pelko_build_data_dir()
{
    local i
    for ((i = 1; i < ${#words[@]} - 1; i++)); do
        if [[ ${words[i]} == --data-dir ]]; then
            printf '%s\n' "${words[i + 1]/#\~/$HOME}"
            return
        fi
    done
    local program
    program=$(type -P -- "${words[0]/#\~/$HOME}" 2>/dev/null) || return
    program=$(readlink -f -- "$program") || return
    printf '%s\n' "${program%/*}/Contents/Resources/Dorvapp"
}

# Whether a file name ends in one of the extensions of a list such as "docx|pptx", in any
# letter case.
_pelko_build_has_extension()
{
    local extension=${1##*.}
    [[ $1 == *.* && "|${2,,}|" == *"|${extension,,}|"* ]]
}

# Files in the folder being typed whose names end in one of the given extensions, and folders
# to go on into.
_pelko_build_files()
{
    local IFS=$'\n' item
    compopt -o filenames 2>/dev/null
    for item in $(compgen -f -- "$cur"); do
        if [[ -d $item ]] || _pelko_build_has_extension "$item" "$1"; then
            COMPREPLY+=("$item")
        fi
    done
}

# The templates of the data folder by file name, with the given extensions, and template files.
_pelko_build_templates()
{
    local folder path names=()
    folder="$(_pelko_build_data_dir)/Templates"
    for path in "$folder"/*; do
        if [[ -f $path ]] && _pelko_build_has_extension "$path" "$1"; then
            names+=("${path##*/}")
        fi
    done
    local IFS=$'\n'
    COMPREPLY+=($(compgen -W '${names[@]}' -- "$cur"))
    _pelko_build_files "$1"
}

# The project files' extension, from the data folder's configuration.
_pelko_build_project_extension()
{
    local config extension=""
    config="$(_pelko_build_data_dir)/config.txt"
    if [[ -r $config ]]; then
        extension=$(sed -n 's/^project_extension=\([[:alnum:]_.-]*\)\r*$/\1/p' -- "$config" | head -n 1)
    fi
    printf '%s\n' "${extension:-@PELKO_PROJECT_EXTENSION@}"
}

_pelko_build()
{
    local cur prev words cword
    if declare -F _init_completion >/dev/null; then
        _init_completion -n = || return
    else
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi

    local templates='txt|htm|html|docx|pptx'
    case $prev in
        --data-dir)
            compopt -o filenames 2>/dev/null
            local IFS=$'\n'
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        --project)
            _pelko_build_files "$(_pelko_build_project_extension)"
            return
            ;;
        --template)
            _pelko_build_templates "$templates"
            return
            ;;
        --repair-template)
            _pelko_build_templates 'docx|pptx'
            return
            ;;
        --batch)
            _pelko_build_files 'csv'
            return
            ;;
        --output)
            _pelko_build_files "$templates|pdf"
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W 'text json' -- "$cur"))
            return
            ;;
        --seed | --jobs | --rows | --output-pattern)
            return
            ;;
    esac

    # --repair-template IN OUT: the output of the repair.
    if ((cword >= 3)) && [[ ${words[cword - 2]} == --repair-template ]]; then
        _pelko_build_files 'docx|pptx'
        return
    fi

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '--data-dir --project --template --output --seed
            --allow-incomplete --strict --batch --output-pattern --jobs --rows --check --format
            --repair-template --help --version' -- "$cur"))
        return
    fi

    # After --check, the words are templates to check.
    local word
    for word in "${words[@]:1:cword-1}"; do
        if [[ $word == --check ]]; then
            _pelko_build_templates "$templates"
            return
        fi
    done
}
complete -F _pelko_build pelko-build
