# The include check reads the folders, not git: in a copy of the sources with
# no repository around it (as a release tarball is) it passes on the tree as it
# is, fails on each include planted against the layers, and fails on a tree
# that holds no sources at all.
set -euo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export_tree() {  # FOLDER: the sources without .git, builds (obj-*: debhelper's) or npm packages
    mkdir -p "$1"
    # A build folder inside the sources changes while the other tests run, which tar counts as failure.
    tar -C "$source_root" --exclude=./.git --exclude=./build --exclude='./obj-*' --exclude=./debian/.debhelper \
        --exclude=node_modules -cf - . | tar -C "$1" -xf -
    [[ ! -e $1/.git ]]
}

fail() { echo "FAIL: $*" >&2; exit 1; }

export_tree "$work/clean"
bash "$work/clean/tools/check_layer_includes.sh" >"$work/out" || fail "the clean tree fails: $(cat "$work/out")"

# FILE|LINE: each planted line must be found, naming its file.
plants=(
    'terminal/text_screen.h|#include "game/game.h"'
    'state/game_state.h|#include "console/console.h"'
    'terminal/presenter.cpp|#include <unistd.h>'
    'files/safe_file.h|#include "savegame/saved_game.h"'
    'savegame/game_file.cpp|#include <fcntl.h>'
    'savegame/saved_game.cpp|#include <fstream>'
)
for plant in "${plants[@]}"; do
    file=${plant%%|*} line=${plant#*|}
    rm -rf "$work/planted"
    export_tree "$work/planted"
    echo "$line" >>"$work/planted/$file"
    if bash "$work/planted/tools/check_layer_includes.sh" >"$work/out"; then
        fail "'$line' in $file passes"
    fi
    grep -q "^$file:" "$work/out" || fail "'$line' in $file: not named: $(cat "$work/out")"
done

mkdir -p "$work/empty/tools"
cp "$source_root/tools/check_layer_includes.sh" "$work/empty/tools/"
if bash "$work/empty/tools/check_layer_includes.sh" >"$work/out"; then
    fail "a tree without sources passes: $(cat "$work/out")"
fi
echo "include check without git: ok"
