#!/usr/bin/env bash
# CI: builds the site with Debian's Emscripten and plays it in headless
# Chromium beside the terminal program (a release build) in tmux. Node.js and
# npm are the machine's; the npm packages come pinned from web/package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

# groff makes the manual page HTML, librsvg2-bin draws the icons, gzip and
# brotli compress the site; zip and unzip are the desktop's side of the
# games' backup in its tests.
install_missing g++ cmake make tmux emscripten chromium groff librsvg2-bin gzip brotli zip unzip
# The machine's own Node.js and npm where it has them, Debian's otherwise.
command -v node >/dev/null || install_missing nodejs
command -v npm >/dev/null || install_missing npm
command -v node >/dev/null && command -v npm >/dev/null || { echo "web: node and npm are needed" >&2; exit 1; }

(cd web && npm ci --no-audit --no-fund --loglevel=error)
cmake --workflow --preset web
cmake --preset release >/dev/null && cmake --build --preset release >/dev/null
# web/tests/run.mjs runs every test file, as for CTest; here a skip
# (77: Chromium or the npm packages missing) fails like any other status.
ESTRANZO_SITE=$PWD/build/web/site ESTRANZO_BINARY=$PWD/build/release/estranzo node web/tests/run.mjs
