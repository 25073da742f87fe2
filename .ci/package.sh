#!/usr/bin/env bash
# CI: builds the Debian package from debian/ twice, each time in a clean copy
# of the sources under a different path: first `dpkg-buildpackage -us -uc -b`
# with the build's tests, then source and binary with the nocheck profile in a
# root without the tests' packages. The two must
# give the same .deb bytes. lintian --pedantic checks both; the package is
# installed, its autopkgtests (debian/tests) run against the installed game, it
# is purged, and none of its files may be left. Needs root, as the installs do.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

# build-essential, which dpkg-buildpackage requires besides the Build-Depends
# (debian/control), lintian, and what the checks of the installed package use;
# the autopkgtests' Depends are among them. git lists the clean clone's files.
install_missing git build-essential g++ cmake make dpkg-dev debhelper file acl attr libgtest-dev librsvg2-bin locales man-db procps tmux \
    lintian desktop-file-utils appstream devscripts

fail() { echo "package: FAIL: $*" >&2; exit 1; }
started=$SECONDS
lap() { echo "package: $1 in $((SECONDS - lap_start)) s"; lap_start=$SECONDS; }
lap_start=$SECONDS

# Tags that only a public contact address would cure: the maintainer has none
# yet, so the Maintainer and changelog address stay empty ("<>"), and an
# initial upload closes the bug that announces it in Debian's bug tracker,
# which is filed from a public address.
address_only_tags=(malformed-contact bogus-mail-host-in-debian-changelog initial-upload-closes-no-bugs)

version=$(dpkg-parsechangelog -SVersion)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
work=$(mktemp -d)
# The save tests run a program of the build as nobody, who must reach it.
chmod 755 "$work"
installed=""
cleanup() {
    [[ -z $installed ]] || apt_get purge -y -qq estranzo >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

# copy_sources FOLDER: the files a clean clone has (and new ones not ignored).
copy_sources() {
    mkdir -p "$1"
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [[ -e $file ]] && printf '%s\0' "$file"; done |
        tar -c --null -T - | tar -x -C "$1"
}

# The first build, as a packager runs it, with the tests in dh_auto_test.
one=$work/one/estranzo-$upstream
copy_sources "$one"
(cd "$one" && DEB_BUILD_OPTIONS=parallel=6 dpkg-buildpackage -us -uc -b >../build.log 2>&1) ||
    { tail -n 60 "$work/one/build.log"; fail "dpkg-buildpackage -b failed"; }
grep -E '^[0-9]+% tests passed' "$work/one/build.log" || fail "the build ran no tests"
lap "build with tests (dpkg-buildpackage -us -uc -b)"

# The second, elsewhere and later, from an upstream tarball as a distribution
# gets it: source package and binaries with the nocheck profile, in a root
# without the packages only the tests need (.ci/build_nocheck.sh).
two=$work/second-build/elsewhere/estranzo-$upstream
copy_sources "$two"
(cd "$two" && tar -c --sort=name --mtime="@$(dpkg-parsechangelog -STimestamp)" --owner=0 --group=0 \
    --numeric-owner --exclude=./debian . | gzip -9n >"../estranzo_$upstream.orig.tar.gz")
mkdir "$work/two"
DEB_BUILD_OPTIONS=parallel=6 .ci/build_nocheck.sh "$two" "$work/two" || fail "the build with the nocheck profile failed"
lap "build of source and binary (nocheck profile, no test packages)"

for name in "estranzo_${version}_$arch.deb" "estranzo-dbgsym_${version}_$arch.deb"; do
    [[ -f $work/one/$name ]] || fail "no $name"
    cmp "$work/one/$name" "$work/two/$name" || {
        diff <(dpkg-deb -c "$work/one/$name") <(dpkg-deb -c "$work/two/$name") || true
        fail "two builds of the same sources give different $name"
    }
    echo "package: $name is the same in both builds: $(sha256sum <"$work/one/$name" | cut -c1-16)"
done
deb=$work/one/estranzo_${version}_$arch.deb
[[ "$(dpkg-deb -c "$work/one/estranzo-dbgsym_${version}_$arch.deb")" =~ /usr/lib/debug/.build-id/[^$'\n']*\.debug ]] ||
    fail "the debug-symbols package holds no symbols"

lintian --pedantic --display-info --display-experimental --show-overrides \
    "$work/one/estranzo_${version}_${arch}.changes" "$work/two/estranzo_${version}_${arch}.changes" |
    tee "$work/lintian.txt" || true
unexpected=$(sed -nE 's/^([EW]): [^:]+: ([a-z0-9+.-]+).*/\2/p' "$work/lintian.txt" | sort -u |
    grep -vxF -f <(printf '%s\n' "${address_only_tags[@]}") || true)
[[ -z $unexpected ]] || fail "lintian errors or warnings: $unexpected"
lap "lintian"

# The hardening dpkg-buildflags and debian/rules ask for, in the packaged
# binary. The linker marks it for control-flow protection only if every object
# is, the C library's start files too; bookworm's are not, so there the check
# is that each of the game's own objects is marked (built with -fcf-protection).
dpkg-deb -x "$work/one/estranzo_${version}_$arch.deb" "$work/unpacked"
hardening=()
if ! readelf -n "$(g++ -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT, SHSTK'; then
    echo "package: the C library's start files carry no IBT/SHSTK mark: hardening-check --nocfprotection"
    hardening=(--nocfprotection)
    if g++ -fcf-protection -Werror -x c++ -c -o /dev/null /dev/null 2>/dev/null; then
        mapfile -t objects < <(find "$one"/obj-* -name '*.cpp.o' -path '*estranzo*')
        ((${#objects[@]})) || fail "no objects of the game's build to check"
        for object in "${objects[@]}"; do
            readelf -n "$object" | grep -q 'x86 feature: IBT, SHSTK' || fail "built without -fcf-protection: $object"
        done
        echo "package: all ${#objects[@]} objects of the game carry the IBT/SHSTK mark of -fcf-protection"
    fi
fi
hardening-check "${hardening[@]}" "$work/unpacked/usr/games/estranzo" || fail "hardening-check"

# The package's files (its folders are shared with other packages).
mapfile -t files < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p')
((${#files[@]})) || fail "the package holds no files"
[[ " ${files[*]} " == *" /usr/share/man/cs/man6/estranzo.6.gz "* ]] || fail "no Czech manual page in the package"
for size in 16 32 48 64 128 256; do
    [[ " ${files[*]} " == *" /usr/share/icons/hicolor/${size}x$size/apps/estranzo.png "* ]] ||
        fail "no ${size}x$size icon in the package"
done

# A minimal image may exclude manual pages and documentation from installs.
# Through apt-get, which waits for another package manager to finish.
apt_get install -y -qq --no-install-recommends -o 'DPkg::Options::=--path-include=/usr/share/man/*' \
    -o 'DPkg::Options::=--path-include=/usr/share/doc/estranzo/*' "$deb"
installed=yes
for file in "${files[@]}"; do
    [[ -f $file ]] || fail "not installed: $file"
done

[[ "$(/usr/games/estranzo --version | head -n 1)" == "estranzo $upstream" ]] ||
    fail "--version says '$(/usr/games/estranzo --version | head -n 1)', the package is $version"
desktop-file-validate /usr/share/applications/estranzo.desktop
# Root's PATH on Debian has no /usr/games: the entry names the game by its path.
grep -qx 'Exec=/usr/games/estranzo' /usr/share/applications/estranzo.desktop ||
    fail "the desktop entry does not start /usr/games/estranzo: $(grep '^Exec' /usr/share/applications/estranzo.desktop)"

# Software centres list the game by its AppStream metadata, which launches the entry above.
mapfile -t metainfo < <(printf '%s\n' "${files[@]}" | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')
((${#metainfo[@]} == 1)) || fail "the package holds not one metainfo file: ${metainfo[*]}"
appstreamcli validate --no-net --pedantic --explain "${metainfo[0]}" || fail "appstreamcli rejects ${metainfo[0]}"
grep -qF '<launchable type="desktop-id">estranzo.desktop</launchable>' "${metainfo[0]}" ||
    fail "the metadata does not launch estranzo.desktop"

# The autopkgtests, run as autopkgtest runs them: from the sources' top folder.
mkdir "$work/autopkgtest"
for test in $(sed -n 's/^Tests: *//p' debian/tests/control); do
    echo "package: autopkgtest $test"
    AUTOPKGTEST_TMP=$work/autopkgtest "debian/tests/$test" || fail "autopkgtest $test"
done
lap "install and autopkgtests"

apt_get purge -y -qq estranzo
installed=""
[[ "$(dpkg-query -W -f='${db:Status-Status}' estranzo 2>/dev/null || true)" =~ ^(not-installed)?$ ]] ||
    fail "still known to dpkg after the purge: $(dpkg-query -W -f='${db:Status-Status}' estranzo)"
for file in "${files[@]}"; do
    [[ ! -e $file ]] || fail "left behind after the purge: $file"
done
[[ ! -e /usr/share/doc/estranzo ]] || fail "left behind after the purge: /usr/share/doc/estranzo"
echo "package: ok (${#files[@]} files installed and purged; $((SECONDS - started)) s in all)"
