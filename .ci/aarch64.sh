#!/usr/bin/env bash
# CI: the game and its unit and scenario tests cross-built for 64-bit ARM
# Linux and run under qemu's user-mode emulation. GoogleTest is built from the
# sources that libgtest-dev ships; nothing of a foreign architecture is installed.
# The end-to-end tests run the emulated game in tmux too, but for the signals
# test (see docs/TESTING.md).
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

install_missing g++-aarch64-linux-gnu qemu-user cmake make libgtest-dev tmux

cmake --workflow --preset aarch64
