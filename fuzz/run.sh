#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short time on
# its seed corpus. Exits non-zero when a build fails or a target finds a fault.
# FUZZ_SECONDS sets the time per target (20 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-20}"
build=build/fuzz

if ! command -v clang++ >/dev/null; then
    echo "fuzz/run.sh: clang++ is needed for the fuzz targets" >&2
    exit 1
fi

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DESTRANZO_FUZZ=ON -DESTRANZO_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target saved_game_fuzzer number_syntax_fuzzer line_editor_fuzzer

# New inputs go to a scratch folder; the seed corpus stays as committed.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/artifacts"

for target in saved_game number_syntax line_editor; do
    echo "== ${target}_fuzzer for ${seconds}s"
    mkdir -p "$scratch/$target"
    "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/${target}-" "$scratch/$target" "fuzz/corpus/$target"
done
