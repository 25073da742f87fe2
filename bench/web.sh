#!/usr/bin/env bash
# Builds the site (the `web` workflow) and prints the page's figures: the bytes
# a player downloads, navigation to the complete title screen and key to frame
# in headless Chromium, then the time of a save and of a reload with 200 games
# stored. Arguments go to web/bench/figures.mjs (e.g. --loads 10); SAVES_ARGS
# to web/bench/saves.mjs (e.g. SAVES_ARGS="--reloads 5").
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset web >/dev/null

tree=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if [[ -n $(git status --porcelain --untracked-files=normal 2>/dev/null) ]]; then
    tree+=" with uncommitted changes"
fi
echo "Tree: $tree; $(uname -srm); $(nproc) CPUs"
node web/bench/figures.mjs build/web/site "$@"
echo
# shellcheck disable=SC2086
node web/bench/saves.mjs build/web/site ${SAVES_ARGS:-}
