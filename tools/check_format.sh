#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the tree is not laid out as
# clang-format writes it by .clang-format; with --fix it rewrites those files
# instead. The binary is $ESTRANZO_CLANG_FORMAT, or else clang-format-14 or
# clang-format, and it must be version 14: each major version lays out the same
# code a little differently, so another would fail a tree formatted by 14.
# Where there is no clang-format 14, exit 77 (CTest's "skipped"), saying why.
# It walks the folders itself, like the include check, so a tree git does not
# know is checked the same.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=false
case ${1-} in
    --fix) fix=true ;;
    '') ;;
    *) echo "usage: tools/check_format.sh [--fix]" >&2; exit 2 ;;
esac

[[ -f .clang-format ]] || { echo "format: no .clang-format in $(pwd)" >&2; exit 1; }

clang_format=${ESTRANZO_CLANG_FORMAT:-}
if [[ -z $clang_format ]]; then
    for candidate in clang-format-14 clang-format; do
        if command -v "$candidate" >/dev/null; then clang_format=$candidate; break; fi
    done
fi
if [[ -z $clang_format ]]; then
    echo "skipped: no clang-format (Debian's clang-format package)"
    exit 77
fi
version=$("$clang_format" --version 2>&1) || { echo "format: $clang_format --version failed: $version" >&2; exit 1; }
if [[ ! $version =~ version\ 14\. ]]; then
    echo "skipped: $clang_format is not version 14: $version"
    exit 77
fi

# The C++ sources, in a stable order; builds (obj-*: debhelper's) and npm packages are not the tree's.
mapfile -t files < <(find . \( -name .git -o -name build -o -name 'obj-*' -o -name node_modules \
    -o -path ./debian/.debhelper \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort)
if ((${#files[@]} == 0)); then
    echo "format: no C++ sources found under $(pwd)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unformatted=()
for file in "${files[@]}"; do
    "$clang_format" --style=file "$file" >"$work/formatted" || { echo "format: clang-format failed on $file" >&2; exit 1; }
    cmp -s "$work/formatted" "$file" || unformatted+=("${file#./}")
done

if ((${#unformatted[@]} == 0)); then
    echo "format: all ${#files[@]} C++ files are formatted"
    exit 0
fi
if $fix; then
    "$clang_format" --style=file -i -- "${unformatted[@]}"
    printf 'format: formatted %s\n' "${unformatted[@]}"
    exit 0
fi
printf '%s: not formatted\n' "${unformatted[@]}"
echo "format: ${#unformatted[@]} of ${#files[@]} C++ files are not formatted; tools/check_format.sh --fix formats them"
exit 1
