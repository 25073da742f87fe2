#!/usr/bin/env bash
# CI: estranzo.exe cross-built with Debian's MinGW-w64 (the `windows`
# workflow): the pure layers' and the Windows front end's tests run under Wine
# in a prefix of the build's own, and the zip is made. Then the zip's contents
# are checked, a second build must give the same zip, and the estranzo.exe it holds is played under Wine in tmux
# beside the terminal program (a release build), tests/windows/e2e_test.sh,
# under a probe that checks the console is given back as it was; and once
# more as estranzo_cells_only.exe, which skips the request for
# virtual-terminal processing, as on a console that refuses it.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

install_missing g++ g++-mingw-w64-x86-64-posix wine64 cmake make libgtest-dev tmux librsvg2-bin icoutils groff-base

# The preset's prefix, made on the first start; its server goes with the run.
export WINEPREFIX=$PWD/build/windows/wine
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
fail() { echo "windows: FAIL: $*" >&2; exit 1; }
started=$SECONDS

cmake --workflow --preset windows

shopt -s nullglob
zips=(build/windows/estranzo-*-windows-x86_64.zip)
((${#zips[@]} == 1)) || fail "expected one zip in build/windows, found: ${zips[*]:-none}"
unpacked=build/windows/unpacked
rm -rf "$unpacked" && mkdir -p "$unpacked"
(cd "$unpacked" && cmake -E tar xf "../$(basename "${zips[0]}")")
[[ "$(cd "$unpacked" && find . -type f | LC_ALL=C sort | tr '\n' ' ')" == "./LICENSE.txt ./README.txt ./estranzo.exe " ]] ||
    fail "the zip holds: $(cd "$unpacked" && find . | tr '\n' ' ')"
cmp -s "$unpacked/LICENSE.txt" LICENSE || fail "LICENSE.txt is not the licence"
cmp -s "$unpacked/README.txt" build/windows/README.txt || fail "README.txt is not the Windows player's guide"
bash tests/winapp/guide_test.sh "$unpacked/README.txt"
echo "windows: ${zips[0]} holds estranzo.exe, the guide README.txt and LICENSE.txt"

# A second build of the zip, in another folder and later, gives the same bytes.
again=build/windows-again
rm -rf "$again"
cmake -S . -B "$again" -G "Unix Makefiles" --toolchain cmake/x86_64-w64-mingw32.cmake \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DESTRANZO_TESTS=OFF >/dev/null
cmake --build "$again" -j6 --target estranzo >/dev/null
(cd "$again" && cpack -G ZIP >/dev/null)
cmp "${zips[0]}" "$again/$(basename "${zips[0]}")" || fail "a second build gave another zip"
echo "windows: a second build gave the same zip"

cmake --preset release >/dev/null && cmake --build --preset release >/dev/null
bash tests/windows/e2e_test.sh "$unpacked/estranzo.exe" build/release/estranzo build/windows/tests/estranzo_console_probe.exe
# Again on the path of a console without virtual-terminal processing.
bash tests/windows/e2e_test.sh build/windows/tests/estranzo_cells_only.exe build/release/estranzo \
    build/windows/tests/estranzo_console_probe.exe
echo "windows: ok in $((SECONDS - started)) s"
