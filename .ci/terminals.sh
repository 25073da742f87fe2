#!/usr/bin/env bash
# CI: the game in real terminal emulators under Xvfb (tests/terminals/run.sh):
# xterm, st, a VTE terminal (sakura), kitty and alacritty (both drawing with
# Mesa's software GL), rxvt-unicode, mlterm, qterminal and pterm. Every one of
# them must start: none is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

# xdpyinfo (x11-utils) says when Xvfb answers; xwd (x11-apps) and convert
# (imagemagick) take the screenshots, python3-pil reads their cells; script
# (bsdutils) records the game's bytes.
install_missing g++ cmake make xvfb x11-utils x11-apps xdotool imagemagick python3 python3-pil bsdutils \
    xterm stterm sakura kitty alacritty rxvt-unicode mlterm qterminal pterm libgl1-mesa-dri fonts-dejavu-core

cmake --preset release >/dev/null && cmake --build --preset release >/dev/null
# Ten runs of about ten seconds: three minutes bound the step.
timeout 180 tests/terminals/run.sh build/release/estranzo
