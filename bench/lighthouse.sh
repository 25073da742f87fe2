#!/usr/bin/env bash
# Builds the site (the `web` workflow) and prints Lighthouse's performance
# audit of it, served by web/serve.mjs: 5 runs with mobile settings, 5 with
# desktop ones, each score and the medians (bench/README.md). Lighthouse comes
# from bench/lighthouse/package-lock.json, apart from the page's packages.
# Arguments go to bench/lighthouse/run.mjs (e.g. --runs 3); CHROME_PATH picks
# the browser (Debian's Chromium by default), CHROME_FLAGS adds flags to it.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset web >/dev/null
(cd bench/lighthouse && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

tree=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if [[ -n $(git status --porcelain --untracked-files=normal 2>/dev/null) ]]; then
    tree+=" with uncommitted changes"
fi
echo "Tree: $tree; $(uname -srm); $(nproc) CPUs; load average $(cut -d' ' -f1-3 /proc/loadavg)"
node bench/lighthouse/run.mjs build/web/site "$@"
echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
