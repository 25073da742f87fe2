#!/usr/bin/env bash
# CI: builds the Debian package, checks it with lintian and desktop-file-validate,
# installs it, plays the installed game to its main menu and out, removes it and
# checks that none of its files is left. Needs root, as the installs do.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

# dpkg-dev and file compute the dependencies; man-db answers man -w.
install_missing g++ cmake make dpkg-dev file lintian desktop-file-utils man-db tmux

fail() { echo "package: FAIL: $*" >&2; exit 1; }

cmake --workflow --preset package
shopt -s nullglob
debs=(build/package/estranzo_*_"$(dpkg --print-architecture)".deb)
((${#debs[@]} == 1)) || fail "expected one package in build/package, found: ${debs[*]:-none}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
echo "package: $deb"

lintian --fail-on error --display-info "$deb"

# The package's files (its folders are shared with other packages).
mapfile -t files < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p')
((${#files[@]})) || fail "the package holds no files"

installed=""
remove_on_failure() { [[ -z $installed ]] || dpkg -r estranzo >/dev/null 2>&1 || true; }
trap remove_on_failure EXIT

# A minimal image may exclude manual pages and documentation from installs.
dpkg --path-include='/usr/share/man/*' --path-include='/usr/share/doc/estranzo/*' -i "$deb"
installed=yes
for file in "${files[@]}"; do
    [[ -f $file ]] || fail "not installed: $file"
done

[[ "$(/usr/games/estranzo --version | head -n 1)" == "estranzo $version" ]] ||
    fail "--version says '$(/usr/games/estranzo --version | head -n 1)', the package is $version"
[[ "$(man -w estranzo)" == /usr/share/man/man6/estranzo.6.gz ]] || fail "man -w estranzo: $(man -w estranzo 2>&1)"
desktop-file-validate /usr/share/applications/estranzo.desktop
# Root's PATH on Debian has no /usr/games: the entry names the game by its path.
grep -qx 'Exec=/usr/games/estranzo' /usr/share/applications/estranzo.desktop ||
    fail "the desktop entry does not start /usr/games/estranzo: $(grep '^Exec' /usr/share/applications/estranzo.desktop)"

# The installed game as a player meets it: in tmux to the main menu and out
# with entry 10 (status 0), and its answers without a terminal.
bash tests/e2e/main_menu_test.sh /usr/games/estranzo
bash tests/e2e/command_line_test.sh /usr/games/estranzo

dpkg -r estranzo
installed=""
[[ "$(dpkg-query -W -f='${db:Status-Status}' estranzo 2>/dev/null || true)" =~ ^(not-installed)?$ ]] ||
    fail "still known to dpkg after removal: $(dpkg-query -W -f='${db:Status-Status}' estranzo)"
for file in "${files[@]}"; do
    [[ ! -e $file ]] || fail "left behind after removal: $file"
done
[[ ! -e /usr/share/doc/estranzo ]] || fail "left behind after removal: /usr/share/doc/estranzo"
echo "package: ok (${#files[@]} files installed and removed)"
