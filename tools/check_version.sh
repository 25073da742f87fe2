#!/usr/bin/env bash
# The version is set once, in project(... VERSION ...) of CMakeLists.txt (the
# code gets it from a configured header, the release's date from CHANGELOG.md's
# newest entry, which the configure step holds to it). The manual pages'
# footers (.TH) name that version and date; the newest debian/changelog entry,
# where the sources have debian/, must name the same upstream version. Takes
# the project's version and the release's date.
set -euo pipefail
cd "$(dirname "$0")/.."
(($# == 2)) || { echo "usage: $0 PROJECT_VERSION RELEASE_DATE" >&2; exit 2; }
version=$1 date=$2

# .TH TITLE SECTION DATE SOURCE MANUAL, as every page's header and footer show them.
for page in docs/estranzo.6 docs/estranzo.cs.6; do
    th=$(grep -m 1 '^\.TH ' "$page")
    [[ $th =~ ^\.TH\ ESTRANZO\ 6\ ([^ ]+)\ \"([^\"]*)\"\  ]] || { echo "$page: a .TH this check cannot read: $th"; exit 1; }
    if [[ ${BASH_REMATCH[1]} != "$date" || ${BASH_REMATCH[2]} != "estranzo $version" ]]; then
        echo "$page: .TH gives '${BASH_REMATCH[1]}' and '${BASH_REMATCH[2]}', the release is $date and 'estranzo $version'"
        exit 1
    fi
done

if [[ ! -d debian ]]; then
    echo "version: $version of $date in the manual pages; no debian/ here (an upstream tree), so no Debian changelog to hold to it"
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
echo "version: $version of $date in CMakeLists.txt, the manual pages and debian/changelog ($entry)"
