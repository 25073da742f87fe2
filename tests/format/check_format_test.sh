# tools/check_format.sh on a tree of its own: it names each file the config
# would change (a case flush with its switch, a line past 120 columns) and
# none it would not, ignores build folders, fails where the config is
# missing rather than check against clang-format's defaults, and --fix
# leaves a tree that passes.
set -euo pipefail
source_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree=$work/tree
mkdir -p "$tree/tools" "$tree/game" "$tree/build/generated"
cp "$source_root/.clang-format" "$tree/"
cp "$source_root/tools/check_format.sh" "$tree/tools/"
cat >"$tree/game/switch.cpp" <<'CPP'
// As the tree writes a switch.
int pick(int n) {
    switch (n) {
        case 1: return 2;
        default: return 0;
    }
}
CPP
sed 's/^        case/    case/; s/^        default/    default/' "$tree/game/switch.cpp" >"$tree/game/flat_case.cpp"
echo "int sum(int $(printf 'first%.0s' {1..10}), int $(printf 'second%.0s' {1..10}), int third);" >"$tree/game/long_line.h"
cp "$tree/game/flat_case.cpp" "$tree/build/generated/"

status=0
bash "$tree/tools/check_format.sh" >"$work/out" 2>&1 || status=$?
((status != 77)) || { echo "$(cat "$work/out")" >&2; exit 77; }
((status == 1)) || fail "exit $status on an unformatted tree: $(cat "$work/out")"
grep -qx 'game/flat_case.cpp: not formatted' "$work/out" || fail "the flush case is not named: $(cat "$work/out")"
grep -qx 'game/long_line.h: not formatted' "$work/out" || fail "the long line is not named: $(cat "$work/out")"
if grep -q 'switch.cpp\|build/' "$work/out"; then fail "a formatted or built file is named: $(cat "$work/out")"; fi

bash "$tree/tools/check_format.sh" --fix >"$work/out" 2>&1 || fail "--fix: $(cat "$work/out")"
cmp -s "$tree/game/switch.cpp" "$tree/game/flat_case.cpp" || fail "--fix did not indent the case: $(diff "$tree/game/switch.cpp" "$tree/game/flat_case.cpp")"
(($(awk 'length > 120' "$tree/game/long_line.h" | wc -l) == 0)) || fail "--fix left a line past 120 columns"
bash "$tree/tools/check_format.sh" >"$work/out" 2>&1 || fail "the fixed tree fails: $(cat "$work/out")"

rm "$tree/.clang-format"
if bash "$tree/tools/check_format.sh" >"$work/out" 2>&1; then fail "a tree without .clang-format passes"; fi
echo "format: the check names what it should and --fix fixes it"
