# The manual pages, English and Czech, render without a single troff warning
# under no locale, the C.UTF-8 locale and a Czech UTF-8 one, and no Czech
# letter is lost: in UTF-8 they show as written, in ASCII as their base
# letters. Their letters are written precomposed, which is what every output
# device has a glyph or a fallback for.
set -euo pipefail
docs=$(cd "$(dirname "$0")/../.." && pwd)/docs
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

for page in "$docs"/estranzo*.6; do
    ! LC_ALL=C.UTF-8 grep -nP '[\x{0300}-\x{036F}]' "$page" >"$work/decomposed" ||
        fail "$(basename "$page") has letters with a combining accent: $(head -n 3 "$work/decomposed")"
done

# PAGE|LOCALE|A LINE OF THE RENDERED PAGE
cases=(
    "estranzo.6||trained horses (Kun cviceny)"
    "estranzo.6|C.UTF-8|trained horses (Kůň cvičený)"
    "estranzo.6|cs_CZ.UTF-8|trained horses (Kůň cvičený)"
    "estranzo.cs.6||cvicene a tazne kone, najimate artisty"
    "estranzo.cs.6|C.UTF-8|cvičené a tažné koně, najímáte artisty"
    "estranzo.cs.6|cs_CZ.UTF-8|cvičené a tažné koně, najímáte artisty"
)
for case in "${cases[@]}"; do
    IFS='|' read -r page locale expected <<<"$case"
    env -i PATH="$PATH" LOCPATH="$work" ${locale:+LC_ALL=$locale} MANPAGER=cat MANWIDTH=400 \
        man --warnings=w -l "$docs/$page" >"$work/out" 2>"$work/err" ||
        fail "$page: man -l under '${locale:-no locale}' failed: $(cat "$work/err")"
    [[ ! -s $work/err ]] || fail "$page: man -l under '${locale:-no locale}' warns: $(head -n 3 "$work/err")"
    # Lines so long that no word breaks; justification spreads the words, so
    # they are compared with single blanks.
    tr -s " \n" "  " <"$work/out" | grep -qF -- "$expected" ||
        fail "$page: under '${locale:-no locale}' the page lacks '$expected'"
done
echo "manual pages: ok"
