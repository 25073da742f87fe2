# What this build installs, as software centres and menus read it: appstreamcli
# validates the tree (the metadata, and the desktop entry it launches), and the
# metadata names this release.
# Takes the cmake to run, the build folder, the version and the release date.
set -euo pipefail
(($# == 4)) || { echo "usage: $0 CMAKE BUILD VERSION DATE" >&2; exit 2; }
cmake=$1 build=$2 version=$3 date=$4
command -v appstreamcli >/dev/null || { echo "skipped: no appstreamcli (the appstream package is missing)" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR=$work/root "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    fail "install: $(tail -n 20 "$work/install.log")"
appstreamcli validate-tree --no-net --pedantic --explain "$work/root" || fail "appstreamcli validate-tree"

metainfo=("$work"/root/usr/share/metainfo/*.metainfo.xml)
((${#metainfo[@]} == 1)) || fail "not one metainfo file: ${metainfo[*]}"
grep -qF "<release version=\"$version\" date=\"$date\"/>" "${metainfo[0]}" ||
    fail "the metadata does not name release $version of $date: $(grep '<release ' "${metainfo[0]}")"
echo "install tree: ok"
