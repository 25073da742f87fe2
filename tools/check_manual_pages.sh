#!/usr/bin/env bash
# Renders every manual page in docs/ with man -l as a reader in LOCALE gets it
# ("" for no locale at all, which man renders as plain ASCII) and fails on any
# warning of groff or man, and on a letter written decomposed (a base letter
# and a combining accent). A locale that is not installed, like cs_CZ.UTF-8
# on most servers, is built from the locales package's sources first.
set -euo pipefail
cd "$(dirname "$0")/.."
locale=${1-}

command -v man >/dev/null || { echo "skipped: man is not installed (man-db)" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

environment=(env -i PATH="$PATH" MANWIDTH=80)
if [[ -n $locale ]]; then
    environment+=(LC_ALL="$locale")
    # C and C.UTF-8 are built into the C library; any other is built here.
    if [[ $locale != C && $locale != C.UTF-8 ]]; then
        mkdir "$work/locales"
        if ! localedef -i "${locale%%.*}" -f "${locale#*.}" "$work/locales/$locale" 2>"$work/localedef.err"; then
            echo "skipped: localedef could not build $locale (the locales package is missing?)" >&2
            cat "$work/localedef.err" >&2
            exit 77
        fi
        environment+=(LOCPATH="$work/locales")
    fi
fi

status=0
for page in docs/*.6; do
    if LC_ALL=C.UTF-8 grep -nP '[\x{0300}-\x{036F}]' "$page"; then
        echo "$page: a letter written with a combining accent (write it precomposed)"
        status=1
    fi
    "${environment[@]}" man --warnings=w -l "$page" >"$work/out" 2>"$work/err" || {
        echo "$page: man -l failed under '${locale:-no locale}'"
        status=1
    }
    if [[ -s $work/err ]]; then
        echo "$page: warnings under '${locale:-no locale}':"
        cat "$work/err"
        status=1
    fi
    grep -q "^ESTRANZO(6)" "$work/out" || { echo "$page: no page rendered under '${locale:-no locale}'"; status=1; }
done
((status == 0)) && echo "manual pages: no warning under '${locale:-no locale}'"
exit $status
