# The manual page renders without a single troff warning under no locale, the
# C.UTF-8 locale and a Czech UTF-8 one, and no Czech letter is lost: in UTF-8
# they show as written, in ASCII as their base letters.
set -euo pipefail
page=$(cd "$(dirname "$0")/../.." && pwd)/docs/estranzo.6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v man >/dev/null || { echo "skipped: no man (the man-db package is missing)" >&2; exit 77; }

# The Czech locale is built into the test's own folder, so none needs installing.
if ! localedef -i cs_CZ -f UTF-8 "$work/cs_CZ.UTF-8" 2>"$work/localedef.err"; then
    echo "skipped: localedef could not build cs_CZ.UTF-8 (the locales package is missing?)" >&2
    cat "$work/localedef.err" >&2
    exit 77
fi

# LOCALE|A LINE OF THE RENDERED PAGE
cases=(
    "|trained horses (Kun cviceny)"
    "C.UTF-8|trained horses (Kůň cvičený)"
    "cs_CZ.UTF-8|trained horses (Kůň cvičený)"
)
for case in "${cases[@]}"; do
    locale=${case%%|*} expected=${case#*|}
    env -i PATH="$PATH" LOCPATH="$work" ${locale:+LC_ALL=$locale} MANPAGER=cat MANWIDTH=400 \
        man -l "$page" >"$work/out" 2>"$work/err" || fail "man -l under '${locale:-no locale}' failed: $(cat "$work/err")"
    [[ ! -s $work/err ]] || fail "man -l under '${locale:-no locale}' warns: $(head -n 3 "$work/err")"
    # Lines so long that no word breaks; justification spreads the words, so
    # they are compared with single blanks.
    tr -s " \n" "  " <"$work/out" | grep -qF -- "$expected" ||
        fail "under '${locale:-no locale}' the page lacks '$expected'"
done
echo "manual page: ok"
