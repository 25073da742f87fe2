#!/usr/bin/env bash
# The single-byte locale test builds its own locale with localedef, which needs
# the locale sources and charmaps of Debian's locales package; the test run
# skips it where they are missing, so here it runs again with them, and a skip
# fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

install_missing locales
bash tests/e2e/eight_bit_locale_test.sh build/test/estranzo
