#!/usr/bin/env bash
# CI: every test, built with a long double that is only a double, as on
# macOS and many ARM systems; the turn arithmetic must not notice.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

install_missing g++ cmake make libgtest-dev tmux acl attr e2fsprogs mount

cmake --workflow --preset long-double-64
