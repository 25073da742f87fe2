#!/usr/bin/env bash
# The version is set once, in project(... VERSION ...) of CMakeLists.txt (the
# code gets it from a configured header, the release's date from CHANGELOG.md's
# newest entry, which the configure step holds to it); the newest
# debian/changelog entry, where the sources have debian/, must name the same
# upstream version. Takes the project's version.
set -euo pipefail
cd "$(dirname "$0")/.."
version=${1:?usage: $0 PROJECT_VERSION}

if [[ ! -d debian ]]; then
    echo "version: $version; no debian/ here (an upstream tree), so no Debian changelog to hold to it"
    exit 0
fi
entry=$(sed -n '1{s/^estranzo (\([^)]*\)).*/\1/p;q}' debian/changelog)
[[ -n $entry ]] || { echo "debian/changelog: the first line names no estranzo version"; exit 1; }
upstream=${entry#*:}      # no epoch
upstream=${upstream%-*}   # no Debian revision
if [[ $upstream != "$version" ]]; then
    echo "debian/changelog names $entry, the project is $version: add a changelog entry for $version"
    exit 1
fi
echo "version: $version in CMakeLists.txt and debian/changelog ($entry)"
