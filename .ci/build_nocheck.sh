#!/usr/bin/env bash
# CI: builds the source package in SOURCES (its orig tarball beside it) with the
# nocheck profile, as a distribution does where the tests' packages are not
# there, and copies what dpkg-buildpackage made to OUT. The root it builds in is
# this machine's seen through an overlay in a mount namespace of its own, with
# the <!nocheck> Build-Depends removed from it: the machine's own packages are
# not touched, and the overlay is gone when the build ends. Needs root.
# Usage: .ci/build_nocheck.sh SOURCES OUT
set -euo pipefail
sources=$(realpath "${1:?usage: $0 SOURCES OUT}")
out=$(realpath "${2:?usage: $0 SOURCES OUT}")
fail() { echo "nocheck: FAIL: $*" >&2; exit 1; }

# The packages only the tests need, as debian/control names them.
mapfile -t test_packages < <(grep -oE '[a-z0-9][a-z0-9.+-]+( \([^)]*\))? <!nocheck>' "$sources/debian/control" | cut -d' ' -f1)
((${#test_packages[@]})) || fail "debian/control names no <!nocheck> Build-Depends"

# The dpkg status of this root with the test packages taken out.
status_without_tests() {
    awk -v drop=" ${test_packages[*]} " 'BEGIN { RS = ""; ORS = "\n\n" }
        { name = $0; sub(/^Package: /, "", name); sub(/\n.*/, "", name) }
        index(drop, " " name " ") == 0' "$1"
}

# No build log names a test, and no test file was configured.
check_no_tests() {
    grep -q -- '-DESTRANZO_TESTS=OFF' "$out/build.log" || fail "the build was not configured with -DESTRANZO_TESTS=OFF"
    ! grep -nE 'GTest|gtest|_tests\b' "$out/build.log" || fail "the build log names a test"
    [[ -z "$(find "$1" -name CTestTestfile.cmake -print -quit)" ]] || fail "a test file was configured"
}

if [[ ${ESTRANZO_IN_NAMESPACE:-} != yes ]] && ! mountpoint -q /; then
    # In a chroot / is no mount point, so no mount namespace can be made
    # private there: the build runs in this root as it is. Its Build-Depends
    # are checked against dpkg's status with the test packages taken out, and
    # the log must show that no test was configured.
    admin=$(mktemp -d)
    trap 'rm -rf "$admin"' EXIT
    status_without_tests /var/lib/dpkg/status >"$admin/status"
    : >"$admin/available"
    mkdir "$admin/info" "$admin/updates"
    (cd "$sources" && dpkg-checkbuilddeps --admindir="$admin") >/dev/null 2>&1 &&
        fail "dpkg-checkbuilddeps: the status without the test packages still has every Build-Depends"
    (cd "$sources" && dpkg-checkbuilddeps --admindir="$admin" -Pnocheck) ||
        fail "dpkg-checkbuilddeps -Pnocheck: the root lacks a Build-Depends the game itself needs"
    build=$(mktemp -d)
    trap 'rm -rf "$admin" "$build"' EXIT
    cp -a "$sources" "$(dirname "$sources")"/*.orig.tar.* "$build/"
    (cd "$build/$(basename "$sources")" && DEB_BUILD_PROFILES=nocheck \
        DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -Pnocheck) >"$out/build.log" 2>&1 ||
        { tail -n 60 "$out/build.log"; fail "dpkg-buildpackage -Pnocheck failed"; }
    check_no_tests "$build"
    find "$build" -maxdepth 1 -type f -exec cp -t "$out" {} +
    echo "nocheck: built in this root (a chroot), its Build-Depends met without ${test_packages[*]}"
    exit 0
fi

if [[ ${ESTRANZO_IN_NAMESPACE:-} != yes ]]; then
    ESTRANZO_IN_NAMESPACE=yes exec unshare --mount --propagation private "$0" "$@"
fi

# The overlay's writes live in a tmpfs of this namespace and vanish with it.
scratch=$(mktemp -d)
mount -t tmpfs -o size=4G,mode=0755 estranzo-nocheck "$scratch"
trap 'umount -R "$scratch"; rmdir "$scratch"' EXIT
mkdir "$scratch/upper" "$scratch/work" "$scratch/root"
root=$scratch/root
mount -t overlay estranzo-nocheck -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$root"
# Nothing below deletes a file anywhere but in the overlay.
[[ "$(findmnt -n -o FSTYPE --target "$root")" == overlay ]] || fail "$root is not the overlay"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }

# The test packages leave the overlay's root as if never installed: their files
# are deleted there and their entries dropped from its dpkg status. Neither
# runs dpkg, so no lock is taken, and an apt-get running beside this build on
# the machine is neither waited for nor disturbed.
installed=()
for package in "${test_packages[@]}"; do
    if in_root dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        installed+=("$package")
    fi
done
for package in "${installed[@]}"; do
    # Not under the folders bound from the machine itself.
    in_root dpkg-query -L "$package" | grep '^/' | grep -vE '^/(dev|proc|tmp)(/|$)' | while IFS= read -r path; do
        [[ -d $root$path ]] || rm -f "$root$path"
    done
done
status_without_tests "$root/var/lib/dpkg/status" >"$scratch/status"
cp "$scratch/status" "$root/var/lib/dpkg/status"
[[ ! -e $root/usr/include/gtest/gtest.h ]] || fail "GTest is still in the overlay"

build=/srv/estranzo-nocheck/$(basename "$(dirname "$sources")")
mkdir -p "$root$build"
cp -a "$sources" "$(dirname "$sources")"/*.orig.tar.* "$root$build/"
package_dir=$build/$(basename "$sources")

# The root lacks what a build with the tests needs, and has what one without needs.
if in_root sh -c "cd $package_dir && dpkg-checkbuilddeps" >"$scratch/checkbuilddeps.log" 2>&1; then
    fail "the root still has every Build-Depends: the test packages were not removed"
fi
echo "nocheck: the root lacks: $(sed -n 's/.*Unmet build dependencies: //p' "$scratch/checkbuilddeps.log")"
in_root sh -c "cd $package_dir && dpkg-checkbuilddeps -Pnocheck" ||
    fail "dpkg-checkbuilddeps -Pnocheck: the root lacks a Build-Depends the game itself needs"

in_root sh -c "cd $package_dir && DEB_BUILD_PROFILES=nocheck DEB_BUILD_OPTIONS='nocheck ${DEB_BUILD_OPTIONS:-}' \
    dpkg-buildpackage -us -uc -Pnocheck" >"$out/build.log" 2>&1 ||
    { tail -n 60 "$out/build.log"; fail "dpkg-buildpackage -Pnocheck failed"; }

# No test was configured: CMake was told so, found no GTest and wrote no test file.
check_no_tests "$root$package_dir"
find "$root$build" -maxdepth 1 -type f -exec cp -t "$out" {} +
echo "nocheck: built without ${installed[*]}"
