# A CPack zip of a project that includes cmake/reproducible_cpack.cmake gives
# the same bytes from two builds made at other times, under another umask and
# time zone, with every entry at the source's time.
set -euo pipefail
module=$(cd "$(dirname "$0")/../.." && pwd)/cmake/reproducible_cpack.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v cpack >/dev/null && command -v unzip >/dev/null ||
    { echo "skipped: cpack or unzip is not installed" >&2; exit 77; }

mkdir "$work/src"
cat >"$work/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(sample VERSION 1.0 LANGUAGES NONE)
set(ESTRANZO_SOURCE_DATE_EPOCH 1798113600)  # 2026-12-24 12:00:00 UTC
include("$module")
file(WRITE \${CMAKE_BINARY_DIR}/readme.txt "readme\\n")
file(WRITE \${CMAKE_BINARY_DIR}/lib/data.txt "data\\n")
install(FILES \${CMAKE_BINARY_DIR}/readme.txt DESTINATION .)
install(FILES \${CMAKE_BINARY_DIR}/lib/data.txt DESTINATION lib)
set(CPACK_GENERATOR ZIP)
include(CPack)
CMAKE

pack() {  # BUILD UMASK TZ
    (umask "$2" && export TZ=$3 && cmake -S "$work/src" -B "$work/$1" >/dev/null && cd "$work/$1" && cpack >/dev/null)
}
pack one 022 UTC0
sleep 1.1
pack two 002 Asia/Tokyo
cmp "$work/one/sample-1.0-Linux.zip" "$work/two/sample-1.0-Linux.zip" || fail "two builds give different zips"
times=$(TZ=UTC0 unzip -Z -T "$work/one/sample-1.0-Linux.zip" | awk '/^[-d]/ {print $7}' | sort -u)
[[ $times == 20261224.120000 ]] || fail "entries not at the source's time: $times"
echo "reproducible CPack zip: ok"
