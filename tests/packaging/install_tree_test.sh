# What this build installs, as software centres and menus read it: appstreamcli
# validates the tree (the metadata, and the desktop entry it launches), the
# metadata names this release, and the icon theme has a PNG at each size the
# build draws, the same bytes when drawn again at another time, in another
# time zone and locale. Takes the cmake to run, the build folder, the version,
# the release date, the icon sizes ("16 32 ...", or empty where rsvg-convert
# is missing) and rsvg-convert.
set -euo pipefail
(($# == 6)) || { echo "usage: $0 CMAKE BUILD VERSION DATE SIZES RSVG_CONVERT" >&2; exit 2; }
cmake=$1 build=$2 version=$3 date=$4 sizes=$5 rsvg_convert=$6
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

svg=$work/root/usr/share/icons/hicolor/scalable/apps/estranzo.svg
[[ -s $svg ]] || fail "no scalable icon"
for size in $sizes; do
    png=$work/root/usr/share/icons/hicolor/${size}x$size/apps/estranzo.png
    [[ -s $png ]] || fail "no ${size}x$size icon"
    TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 "$cmake" -DRSVG_CONVERT="$rsvg_convert" -DSVG="$svg" -DSIZE="$size" \
        -DPNG="$work/again.png" -P "$(dirname "$0")/../../packaging/draw_icon.cmake" || fail "drawing $size again"
    cmp "$png" "$work/again.png" || fail "the ${size}x$size icon differs when drawn again"
done
if [[ -n $sizes ]]; then
    echo "install tree: ok, icons at $sizes"
else
    echo "install tree: ok; this build draws no PNG icons (no rsvg-convert)"
fi
