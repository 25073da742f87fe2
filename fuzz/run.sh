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

# Each target's log goes to a file; its tail is shown when it finds a fault.
for target in saved_game number_syntax line_editor; do
    mkdir -p "$scratch/$target"
    log="$build/${target}.log"
    if ! "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/${target}-" "$scratch/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "fuzz/run.sh: ${target}_fuzzer found a fault (inputs in $build/artifacts)" >&2
        exit 1
    fi
    echo "fuzz: ${target}_fuzzer, ${seconds}s: $(grep -m1 -o 'number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no fault"
done
