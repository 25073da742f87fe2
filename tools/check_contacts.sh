#!/usr/bin/env bash
# The contacts are set once, as CMake cache variables (cmake/release.cmake),
# and --help takes them from there. The files that cannot be configured, the
# Debian control files and the README, must say the same; a contact that is
# not set has no line at all; and no placeholder address is left anywhere.
# Takes NAME EMAIL HOMEPAGE BUG_ADDRESS, the last three possibly empty.
set -euo pipefail
cd "$(dirname "$0")/.."
(($# == 4)) || { echo "usage: $0 NAME EMAIL HOMEPAGE BUG_ADDRESS" >&2; exit 2; }
name=$1 email=$2 homepage=$3 bugs=$4

status=0
problem() { echo "$*"; status=1; }

# field FILE NAME: the value of a control field in the first paragraph, or nothing.
field() { sed -n "/^\$/q; s/^$2: *//p" "$1"; }

maintainer="$name <$email>"
# An upstream tree (a release tarball) has no debian/ to hold.
if [[ -d debian ]]; then
    [[ "$(field debian/control Maintainer)" == "$maintainer" ]] ||
        problem "debian/control: Maintainer is '$(field debian/control Maintainer)', the setting is '$maintainer'"
    trailer=$(sed -n 's/^ -- \(.*>\)  .*/\1/p' debian/changelog | head -n 1)
    [[ $trailer == "$maintainer" ]] || problem "debian/changelog: the newest entry is signed '$trailer', not '$maintainer'"

    [[ "$(field debian/control Homepage)" == "$homepage" ]] ||
        problem "debian/control: Homepage is '$(field debian/control Homepage)', the setting is '$homepage'"
    [[ "$(field debian/copyright Source)" == "$homepage" ]] ||
        problem "debian/copyright: Source is '$(field debian/copyright Source)', the setting is '$homepage'"
    contact=${email:+$maintainer}
    [[ "$(field debian/copyright Upstream-Contact)" == "$contact" ]] ||
        problem "debian/copyright: Upstream-Contact is '$(field debian/copyright Upstream-Contact)', the setting is '$contact'"
else
    echo "contacts: no debian/ here (an upstream tree): the README alone is held to the settings"
fi

for address in "$homepage" "$bugs"; do
    [[ -z $address ]] || grep -qF -- "$address" README.md || problem "README.md does not name $address"
done
# Without a public address the README names none (the local web server, localhost or
# 127.0.0.1, aside).
if [[ -z $homepage$bugs$email ]]; then
    grep -noE '(https?://[^ )>]+|[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+\.[A-Za-z.]+)' README.md |
        grep -vE 'http://(localhost|127\.0\.0\.1)[:/]' | sed 's/^/README.md: an address no setting gives: /' | grep . && status=1
fi

# Placeholders: reserved example domains stand for an address that does not exist.
placeholder='[A-Za-z0-9._-]*[@.]example[.](org|com|net)\b'
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    found=$(git grep --untracked -nIE "$placeholder" -- . || true)
else
    found=$(grep -rnIE --exclude-dir='obj-*' --exclude-dir=build --exclude-dir=node_modules "$placeholder" . || true)
fi
[[ -z $found ]] || problem "placeholder addresses:"$'\n'"$found"

((status == 0)) && echo "contacts: '$maintainer'${homepage:+, $homepage}${bugs:+, bugs to $bugs}, the same everywhere"
exit $status
