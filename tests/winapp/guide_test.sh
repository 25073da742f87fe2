#!/usr/bin/env bash
# The Windows player's guide as the zip carries it: UTF-8 with a byte order
# mark and CR LF line ends (so every Notepad reads it), Czech first and
# English after it, with the sections a Windows player needs from both manual
# pages, and nothing that holds only for the terminal program.
# Usage: guide_test.sh path/to/README.txt
set -euo pipefail
export LC_ALL=C.UTF-8  # columns and letters are counted as characters
guide=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -s $guide ]] || fail "no guide at $guide"
[[ "$(head -c 3 "$guide" | od -An -tx1 | tr -d ' ')" == efbbbf ]] || fail "no UTF-8 byte order mark"
iconv -f UTF-8 -t UTF-8 "$guide" >/dev/null || fail "not UTF-8"
lines=$(tr -cd '\n' <"$guide" | wc -c)
crlf=$(grep -c $'\r$' "$guide" || true)
((lines > 100 && crlf == lines)) || fail "$((lines - crlf)) of $lines lines do not end in CR LF"
! grep -q $'\r.' "$guide" || fail "a CR inside a line"
text=$(tail -c +4 "$guide" | tr -d '\r')

# Each heading once, in this order: the Czech part, then the English one.
headings=("ESTRANZO - návod pro hráče ve Windows" WINDOWS "Spuštění hry" "Jaká Windows hra potřebuje"
    "Okno konzole" "Uložené hry ve Windows" "Klávesy ve Windows" "JAK SE HRAJE" "HLAVNÍ MENU" KLÁVESY
    "ULOŽENÉ HRY" "ESTRANZO - a guide for Windows players" WINDOWS "Starting the game"
    "What Windows it needs" "The console window" "Saved games on Windows" "Keys on Windows"
    "HOW TO PLAY" "MAIN MENU" KEYS "SAVED GAMES")
found=$(grep -nE '^(ESTRANZO - |[A-ZÁČÉĚÍŘŠÚŮÝŽ ]+$|   [A-Z])' <<<"$text" | sed -E 's/^[0-9]+://; s/^ +//')
expected=$(printf '%s\n' "${headings[@]}")
[[ $found == "$expected" ]] || fail "the headings are not the guide's: $(diff <(echo "$expected") <(echo "$found"))"

# What the player needs, in both languages.
for phrase in "estranzo /?" "Extrahovat" "Extract all" "Rozložení" "Layout tab" "80" "LPT0" \
    "Ukončení simulátoru" "End the program at once" "Redo from start" "Ctrl+šipka vlevo" "Ctrl+Left" \
    "Zadejte jméno souboru:" "relative to the folder the game was started in"; do
    grep -qF -- "$phrase" <<<"$text" || fail "the guide lacks '$phrase'"
done
# Nothing of the terminal program's world.
for phrase in "fg" "kill %1" "man " "/usr/share" "TERM" "SIGTERM" "shell" "ACL"; do
    ! grep -qwF -- "$phrase" <<<"$text" || fail "the guide speaks of '$phrase': $(grep -wF -- "$phrase" <<<"$text" | head -n 2)"
done
# Lines fit a console of 80 columns.
long=$(grep -P '^.{81}' <<<"$text" | head -n 1 || true)
[[ -z $long ]] || fail "a line over 80 columns: $long"
echo "windows guide: ok ($lines lines)"
