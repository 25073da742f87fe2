#!/usr/bin/env bash
# Fails when a file includes a header of a layer above its own, when the
# pure layers (text, terminal) or the saved-game format (savegame: its files
# are files/'s) include a POSIX or Windows header, or when savegame includes a
# header of the C++ library's own file calls. The layers and what each
# stands on come from the estranzo_layer and estranzo_program calls of the top
# CMakeLists.txt, the one list of them. Run from anywhere in the tree. It
# walks the folders itself, so a release tarball or a checkout git will not
# read is checked the same; a tree it finds no sources in fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# NAME -> the layers it names after DEPENDS, as written in CMakeLists.txt.
declare -A depends=()
while read -r kind name rest; do
    if [[ $kind == estranzo_program ]]; then
        rest=${rest#* }  # the program's target
    fi
    depends[$name]=${rest#DEPENDS}
done < <(sed -n -E 's/^[[:space:]]*(estranzo_layer|estranzo_program)\(([^)]*)\).*/\1 \2/p' CMakeLists.txt 2>/dev/null)
if ((${#depends[@]} == 0)); then
    echo "layers: no estranzo_layer calls in $(pwd)/CMakeLists.txt"
    exit 1
fi
calls=$(grep -c -E '^[[:space:]]*(estranzo_layer|estranzo_program)\(' CMakeLists.txt)
if ((calls != ${#depends[@]})); then
    echo "layers: CMakeLists.txt has $calls layer calls, ${#depends[@]} of them on one line each; write each on one line"
    exit 1
fi

# The layers each layer may include: its own and all below it.
declare -A allowed=()
closure() {  # LAYER
    local seen=" $1 " pending=(${depends[$1]}) lower
    while ((${#pending[@]})); do
        lower=${pending[0]}
        pending=("${pending[@]:1}")
        [[ $seen == *" $lower "* ]] && continue
        seen+="$lower "
        pending+=(${depends[$lower]-})
    done
    echo "$seen"
}
for layer in "${!depends[@]}"; do allowed[$layer]=$(closure "$layer"); done

# The layer a shared test header stands on.
support_layer() {
    case $1 in
        support/game_harness.h) echo game ;;
        support/game_state_text.h) echo state ;;
        support/temp_folder.h) echo text ;;
        support/saved_game_line.h) echo text ;;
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
        if [[ ${allowed[$layer]} != *" $included "* ]]; then
            echo "$file: a $layer file includes \"$header\" of the $included layer above it"
            status=1
        fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
}

# The C++ sources under the folders given, in a stable order.
sources() {
    find "$@" \( -name node_modules -o -name build \) -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print 2>/dev/null | LC_ALL=C sort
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

# The pure layers stay pure: no operating-system interface in them. The
# saved-game format neither: the file system is the files layer's.
system_headers='unistd|termios|poll|signal|fcntl|pthread|langinfo|windows|io|sys/[a-z_]+'
for layer in text terminal savegame; do
    while IFS= read -r file; do
        if found=$(grep -n -E "#[[:space:]]*include[[:space:]]*<($system_headers)\.h>" "$file"); then
            echo "$found" | sed "s|^|$file:|; s/\$/   (the $layer layer includes an operating-system header)/"
            status=1
        fi
    done < <(sources "$layer")
done
while IFS= read -r file; do
    if found=$(grep -n -E '#[[:space:]]*include[[:space:]]*<(fstream|filesystem|cstdio|stdio\.h)>' "$file"); then
        echo "$found" | sed "s|^|$file:|; s/\$/   (the saved-game format opens files only through files\/)/"
        status=1
    fi
done < <(sources savegame)

((status == 0)) && echo "layers: every include points down ($checked files)"
exit $status
