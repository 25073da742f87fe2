#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own, or when the
# pure terminal layer includes a POSIX header. Run from anywhere in the repo.
set -euo pipefail
cd "$(dirname "$0")/.."

# The layers each layer may include, its own first.
declare -A allowed=(
    [terminal]="terminal"
    [posix]="posix terminal"
    [console]="console terminal"
    [state]="state terminal"
    [savegame]="savegame state console terminal"
    [game]="game savegame state console terminal"
    [app]="app game savegame state console posix terminal"
    [web]="web game savegame state console terminal"
)

# The layer a shared test header stands on.
support_layer() {
    case $1 in
        support/game_harness.h) echo game ;;
        support/game_state_text.h) echo state ;;
        *) echo terminal ;;
    esac
}

layer_of_include() {
    case $1 in
        support/*) support_layer "$1" ;;
        */*) echo "${1%%/*}" ;;
    esac
}

# The repo's files, or, in sources without git history (a source package),
# every file under the given patterns.
repo_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard "$@" 2>/dev/null
    else
        local pattern
        for pattern in "$@"; do
            find "${pattern%%/\**}" -path "$pattern" -type f 2>/dev/null || true
        done
    fi
}

status=0
check() {  # FILE LAYER
    local file=$1 layer=$2 header included
    while IFS= read -r header; do
        included=$(layer_of_include "$header")
        [[ -n $included && -n ${allowed[$included]+x} ]] || continue
        if [[ " ${allowed[$layer]} " != *" $included "* ]]; then
            echo "$file: a $layer file includes \"$header\" of the $included layer above it"
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
}

for layer in "${!allowed[@]}"; do
    while IFS= read -r file; do check "$file" "$layer"; done < <(repo_files "$layer/*.h" "$layer/*.cpp")
    while IFS= read -r file; do check "$file" "$layer"; done < <(repo_files "tests/$layer/*.h" "tests/$layer/*.cpp")
done
while IFS= read -r file; do
    check "$file" "$(support_layer "${file#tests/}")"
done < <(repo_files 'tests/support/*.h' 'tests/support/*.cpp')

# The engine stays pure: no operating-system interface in it.
if posix=$(grep -rn -E '#[[:space:]]*include[[:space:]]*<(unistd|termios|poll|signal|fcntl|pthread|langinfo|sys/[a-z_]+)\.h>' terminal); then
    echo "$posix" | sed 's/$/   (the terminal layer includes a POSIX header)/'
    status=1
fi

((status == 0)) && echo "layers: every include points down"
exit $status
