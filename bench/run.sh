#!/usr/bin/env bash
# Builds the `bench` preset and prints every figure: first the session figures
# (bytes, CPU per key, start-up, memory, CPU while waiting), then the micro
# benchmarks. Arguments go to the session benchmark (e.g. --starts 20).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null

tree=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if [[ -n $(git status --porcelain --untracked-files=normal 2>/dev/null) ]]; then
    tree+=" with uncommitted changes"
fi
echo "Tree: $tree; $(uname -srm); $(nproc) CPUs"
echo

build/bench/bench/estranzo_session_bench "$@"
echo
build/bench/bench/estranzo_paste_bench
echo
build/bench/bench/estranzo_micro_bench --benchmark_min_time=0.2
