#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own, or when the
# pure terminal layer includes a POSIX header. Run from anywhere in the tree.
# It walks the folders itself, so a release tarball or a checkout git will not
# read is checked the same; a tree it finds no sources in fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# The C++ sources under the folders given, in a stable order.
sources() {
    find "$@" -name node_modules -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print 2>/dev/null | LC_ALL=C sort
}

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

status=0
checked=0
check() {  # FILE LAYER
    local file=$1 layer=$2 header included
    checked=$((checked + 1))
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
    [[ -d $layer ]] || { echo "layers: no folder $layer/ under $(pwd)"; exit 1; }
    while IFS= read -r file; do check "$file" "$layer"; done < <(sources "$layer" "tests/$layer")
done
while IFS= read -r file; do
    check "$file" "$(support_layer "${file#tests/}")"
done < <(sources tests/support)
if ((checked == 0)); then
    echo "layers: no sources found under $(pwd)"
    exit 1
fi

# The engine stays pure: no operating-system interface in it.
if posix=$(sources terminal | xargs -r grep -n -H -E '#[[:space:]]*include[[:space:]]*<(unistd|termios|poll|signal|fcntl|pthread|langinfo|sys/[a-z_]+)\.h>'); then
    echo "$posix" | sed 's/$/   (the terminal layer includes a POSIX header)/'
    status=1
fi

((status == 0)) && echo "layers: every include points down ($checked files)"
exit $status
