#!/usr/bin/env bash
# CI: builds the site with Debian's Emscripten and plays it beside the
# terminal program (a release build) in tmux: every browser test in headless
# Chromium, the page's tests beside the terminal also in Firefox ESR and
# WebKitGTK, each in a window on an Xvfb display. Node.js and npm are the
# machine's; the npm packages come pinned from web/package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh
started=$SECONDS

# groff makes the manual page HTML, librsvg2-bin draws the icons, gzip and
# brotli compress the site; firefox-esr (driven over WebDriver BiDi, no
# geckodriver) and webkit2gtk-driver (WebKitWebDriver and MiniBrowser) draw
# on Xvfb, and xdotool types into Firefox's window as a player would; zip and
# unzip are the desktop's side of the games' backup in its tests.
install_missing g++ cmake make tmux emscripten chromium firefox-esr webkit2gtk-driver xvfb xdotool \
    groff librsvg2-bin gzip brotli zip unzip
# The machine's own Node.js and npm where it has them, Debian's otherwise.
command -v node >/dev/null || install_missing nodejs
command -v npm >/dev/null || install_missing npm
command -v node >/dev/null && command -v npm >/dev/null || { echo "web: node and npm are needed" >&2; exit 1; }

(cd web && npm ci --no-audit --no-fund --loglevel=error)
cmake --workflow --preset web
cmake --preset release >/dev/null && cmake --build --preset release >/dev/null
# web/tests/run.mjs runs every test file, as for CTest; here a skip
# (77: a browser or the npm packages missing) fails like any other status.
status=0
ESTRANZO_ALL_ENGINES=1 ESTRANZO_SITE=$PWD/build/web/site ESTRANZO_BINARY=$PWD/build/release/estranzo \
    node web/tests/run.mjs || status=$?
echo "web: the step took $((SECONDS - started)) s (installs, builds and the browser tests)"
exit "$status"
