# An upstream tarball has no debian/: the sources exported without it (and
# without git) configure, build and install on their own, the release checks
# pass there, and the install holds every file a player's machine needs.
# Takes the cmake to run (the one this build uses) and the contacts' settings.
set -euo pipefail
(($# == 5)) || { echo "usage: $0 CMAKE NAME EMAIL HOMEPAGE BUG_ADDRESS" >&2; exit 2; }
cmake=$1
shift
source_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The sources as a release tarball holds them; build folders inside the
# sources change while the other tests run, which tar counts as failure.
mkdir "$work/estranzo-1.0"
tar -C "$source_root" --exclude=./.git --exclude=./build --exclude='./obj-*' --exclude=./debian \
    --exclude=node_modules -cf - . | tar -C "$work/estranzo-1.0" -xf -
tree=$work/estranzo-1.0
[[ ! -e $tree/debian && ! -e $tree/.git ]] || fail "the exported tree has debian/ or .git"

version=$(sed -n 's/^project(estranzo VERSION \([^ ]*\) .*/\1/p' "$tree/CMakeLists.txt")
date=$(sed -n 's/^## [^ ]* (\([0-9-]*\))$/\1/p' "$tree/CHANGELOG.md" | head -n 1)
bash "$tree/tools/check_version.sh" "$version" "$date" >"$work/out" 2>&1 || fail "the version check: $(cat "$work/out")"
bash "$tree/tools/check_contacts.sh" "$@" >"$work/out" 2>&1 ||
    fail "the contacts check: $(cat "$work/out")"

# No SOURCE_DATE_EPOCH and no git: the build still makes everything it installs.
env -u SOURCE_DATE_EPOCH "$cmake" -S "$tree" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DESTRANZO_TESTS=OFF \
    >"$work/configure.log" 2>&1 || fail "configure: $(tail -n 20 "$work/configure.log")"
"$cmake" --build "$work/build" -j2 >"$work/build.log" 2>&1 || fail "build: $(tail -n 20 "$work/build.log")"
DESTDIR=$work/root "$cmake" --install "$work/build" --prefix /usr/local >"$work/install.log" 2>&1 ||
    fail "install: $(tail -n 20 "$work/install.log")"

prefix=$work/root/usr/local
for file in bin/estranzo share/man/man6/estranzo.6.gz share/man/cs/man6/estranzo.6.gz \
    share/applications/estranzo.desktop share/metainfo/cz.estranzo.estranzo.metainfo.xml \
    share/icons/hicolor/scalable/apps/estranzo.svg \
    share/doc/estranzo/LICENSE share/doc/estranzo/changelog.gz; do
    [[ -s $prefix/$file ]] || fail "not installed: $file"
done
# The PNG icons are drawn wherever rsvg-convert is.
! command -v rsvg-convert >/dev/null || [[ -s $prefix/share/icons/hicolor/48x48/apps/estranzo.png ]] ||
    fail "rsvg-convert is here, yet no 48x48 icon was installed"
cmp -s <(gzip -dc "$prefix/share/doc/estranzo/changelog.gz") "$tree/CHANGELOG.md" ||
    fail "the installed changelog is not CHANGELOG.md"
[[ "$("$prefix/bin/estranzo" --version | head -n 1)" == "estranzo $version" ]] ||
    fail "--version says '$("$prefix/bin/estranzo" --version | head -n 1)'"
echo "upstream tree without debian/: built and installed $(find "$prefix" -type f | wc -l) files"
