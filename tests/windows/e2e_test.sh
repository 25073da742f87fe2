#!/usr/bin/env bash
# estranzo.exe under Wine in tmux beside the terminal program: the same keys
# through the title screen, the main menu, a purchase, a save, a load, the
# status report and entry 10 give the same screens row for row, the same
# exit status 0 and the same saved file, byte for byte; the colours are the
# game's and the tty is left as it was found. Then the editing keys and
# Ctrl+C, which ends the game with *Break* behind the answer. Before them the
# answers to --help, --version and wrong arguments, the refusal without a
# console, and a window too small for the game; /? answers as --help.
# With the console probe (tests/windows/probe) the game runs under it, and
# each way out must leave the console's modes, code pages, colours and
# cursor as they were.
# Usage: e2e_test.sh path/to/estranzo.exe path/to/estranzo (the Linux build)
#        [path/to/estranzo_console_probe.exe]
# WINEPREFIX names the Wine prefix to use (made on the first start).
set -euo pipefail
[[ ($# -eq 2 || $# -eq 3) && -f $1 ]] ||
    { echo "usage: $0 path/to/estranzo.exe path/to/estranzo [path/to/estranzo_console_probe.exe]" >&2; exit 2; }
EXE=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
PROBE=""
if [[ $# -eq 3 ]]; then PROBE=$(cd "$(dirname "$3")" && pwd)/$(basename "$3"); fi
windows_path() { local path=$1; echo "Z:${path//\//\\}"; }
WINE=${WINE:-/usr/lib/wine/wine64}
: "${WINEPREFIX:?the Wine prefix to run in}"
source "$(dirname "$0")/../e2e/lib.sh" "$2"
if [[ -n $PROBE ]]; then
    LAUNCH="'$PROBE' '$(windows_path "$WORK/modes")' '$(windows_path "$EXE")'"
else
    LAUNCH="'$EXE'"
fi

# The first start in a new prefix takes a while.
FIRST_START_SECONDS=${E2E_FIRST_START_SECONDS:-90}

# The program under Wine, started as lib.sh starts the terminal program; the
# shell runs with an empty environment, so Wine's settings are written in.
# Wine leaves ISIG on, so Ctrl+C reaches it as SIGINT, which the wrapper's
# group gets too: the wrapper outlives it to record how the game ended.
cat >"$WORK/run-windows-game" <<WRAPPER
#!/bin/sh
trap : INT
stty -g </dev/tty >"$WORK/stty.before"
rm -f "$WORK/modes"
WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' '$WINE' $LAUNCH
status=\$?
stty -g </dev/tty >"$WORK/stty.after"
echo \$status >"$WORK/status"
WRAPPER
chmod +x "$WORK/run-windows-game"

snapshot() { screen_text | head -n 24 >"$WORK/$RUN.$1"; }

# Under the probe, the game gave the console back as it found it.
expect_console_back() {
    [[ $RUN == windows && -n $PROBE ]] || return 0
    wait_for "the probe's report" test -s "$WORK/modes"
    [[ "$(cat "$WORK/modes")" == same ]] || fail "$1: the console was not given back: $(cat "$WORK/modes")"
}

wait_long() {  # WHAT COMMAND...
    local saved=$DEADLINE_SECONDS
    DEADLINE_SECONDS=$FIRST_START_SECONDS
    wait_for "$@"
    DEADLINE_SECONDS=$saved
}

# One game with the same keys; RUN names it, $1 is the command that starts it.
play() {
    RUN=$1
    start_shell tmux-256color
    rm -f "$WORK/status" "$WORK/hra1"
    type_line "$2"
    wait_long "the title screen" screen_has "     Stiskněte nějakou klávesu..."
    snapshot title
    # A digit that leaves a screen stands typed at the next prompt.
    type_keys 1
    expect_row 20 "$MENU_PROMPT 1"
    expect_cursor "36,19,1"
    snapshot menu
    type_keys Enter
    wait_for "the buying menu" screen_has " Zadejte vaši volbu číslem (1-5):"
    type_keys 3 Enter
    wait_for "the purchase" screen_has " Stiskněte nějakou klávesu..."
    snapshot purchase
    type_keys 8
    expect_row 20 "$MENU_PROMPT 8"
    type_keys Enter
    wait_for "the save prompt" screen_has " Zadejte jméno souboru:"
    type_keys -l "hra1"
    type_keys Enter
    wait_for "the save" screen_has " Vaše pozice byla úspěšně uložena."
    snapshot save
    type_keys 9
    expect_row 20 "$MENU_PROMPT 9"
    type_keys Enter
    wait_for "the load prompt" screen_has " Zadejte jméno souboru:"
    type_keys -l "hra1"
    type_keys Enter
    wait_for "the load" screen_has " Vaše pozice byla úspěšně otevřena."
    snapshot load
    type_keys 5
    expect_row 20 "$MENU_PROMPT 5"
    type_keys Enter
    wait_for "the status report" screen_has " Stiskněte nějakou klávesu..."
    snapshot status
    # Its colours as the game sets them: titles bright white, text light magenta, on blue.
    [[ "$(style_at 2 2)" == "97 44" ]] || fail "$RUN: title not bright white on blue: $(style_at 2 2)"
    [[ "$(style_at 4 2)" == "95 44" ]] || fail "$RUN: text not light magenta on blue: $(style_at 4 2)"
    type_keys 1 0
    expect_row 20 "$MENU_PROMPT 10"
    type_keys Enter
    expect_exit 0
    expect_console_back "entry 10"
    snapshot end
    [[ -s $WORK/hra1 ]] || fail "$RUN: no saved game"
    mv "$WORK/hra1" "$WORK/$RUN.saved"
}

# The editing keys Wine passes on whole (not Home and End, which it gives
# without their virtual key), then Ctrl+C: *Break* behind the answer, status 0.
edit_and_break() {
    RUN=$1
    start_shell tmux-256color
    rm -f "$WORK/status"
    type_line "$2"
    wait_long "the title screen" screen_has "     Stiskněte nějakou klávesu..."
    type_keys 2
    expect_row 20 "$MENU_PROMPT 2"
    # "2", "2", Ctrl+Left to the word's start, "1" over the first 2, Ins, "3"
    # inserted, Right, Backspace, Left: "13" with the cursor on the 3.
    type_keys 2 C-Left 1 IC 3 Right BSpace Left
    expect_row 20 "$MENU_PROMPT 13"
    expect_cursor "36,19,1"
    # Esc on its own (a terminal reads Esc and a key at once as Alt with it).
    type_keys C-Right Escape
    expect_row 20 "$MENU_PROMPT"
    # Ctrl+C once the answer is on view: a tty that turns it into a signal
    # (as Wine's does) drops what is typed but not read yet.
    type_keys 7 7
    expect_row 20 "$MENU_PROMPT 77"
    type_keys C-c
    expect_row 20 "$MENU_PROMPT 77*Break*"
    expect_exit 0
    expect_console_back "Ctrl+C"
    snapshot break
}

# The answers given without a console are the terminal program's, but for
# the guide line of --help, which names the README beside estranzo.exe, and
# the lines that make a file of the page's link with sed and basenc, which a
# Windows console does not have.
wine_run() { WINEPREFIX=$WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' "$WINE" "$EXE" "$@"; }
for arguments in --version -V --help -h --nonsense "-h -x"; do
    linux_status=0 windows_status=0
    # shellcheck disable=SC2086  # the arguments are split on purpose
    "$GAME" $arguments >"$WORK/linux.out" 2>"$WORK/linux.err" || linux_status=$?
    # shellcheck disable=SC2086
    wine_run $arguments >"$WORK/windows.out" 2>"$WORK/windows.err" </dev/null || windows_status=$?
    ((linux_status == windows_status)) || fail "$arguments: status $windows_status, on Linux $linux_status"
    if [[ $arguments == --help || $arguments == -h ]]; then
        [[ "$(tail -n 1 "$WORK/windows.out")" == "Návod ke hře: soubor README.txt vedle estranzo.exe" ]] ||
            fail "$arguments: the guide line is '$(tail -n 1 "$WORK/windows.out")'"
        grep -q '^Hru z odkazu' "$WORK/linux.out" || fail "$arguments: no link lines in the terminal program's help"
        diff <(head -n -1 "$WORK/linux.out" | sed '/^Hru z odkazu/,/^$/d') <(head -n -1 "$WORK/windows.out") >&2 ||
            fail "$arguments: other help"
    else
        cmp -s "$WORK/linux.out" "$WORK/windows.out" || fail "$arguments: other output: $(cat "$WORK/windows.out")"
    fi
    cmp -s "$WORK/linux.err" "$WORK/windows.err" || fail "$arguments: other errors: $(cat "$WORK/windows.err")"
done
# /? is --help, as Windows programs answer it.
wine_run --help >"$WORK/help.out" </dev/null
alias_status=0
wine_run '/?' >"$WORK/alias.out" 2>"$WORK/alias.err" </dev/null || alias_status=$?
((alias_status == 0)) || fail "/?: status $alias_status: $(cat "$WORK/alias.err")"
cmp -s "$WORK/help.out" "$WORK/alias.out" || fail "/? is not --help: $(cat "$WORK/alias.out")"
# Without a console the game refuses to start, in one line.
refused=0
wine_run </dev/null >"$WORK/windows.out" 2>"$WORK/windows.err" || refused=$?
((refused == 1)) || fail "started without a console: status $refused"
[[ "$(cat "$WORK/windows.err")" == "estranzo: standardní vstup i výstup musí být konzole" ]] ||
    fail "refusal without a console: '$(cat "$WORK/windows.err")'"

# A window too small for the game: the request for a larger one, keys
# dropped, and Ctrl+C still ends the game.
too_small() {
    RUN=$1
    start_shell tmux-256color C.UTF-8 20
    rm -f "$WORK/status"
    type_line "$2"
    wait_long "the request for a larger window" row_is 2 "Zvětšete je prosím alespoň na 80 × 24 znaků."
    row_is 1 "Okno je příliš malé." || fail "$RUN: row 1 of the notice: $(row 1)"
    type_keys x
    sleep 0.5
    row_is 2 "Zvětšete je prosím alespoň na 80 × 24 znaků." || fail "$RUN: a key reached the game in a small window"
    game_ended && fail "$RUN: a key ended the game in a small window"
    type_keys C-c
    wait_for "the game to end" game_ended
    [[ "$(game_status)" == 0 ]] || fail "$RUN: status $(game_status) after Ctrl+C"
    expect_console_back "Ctrl+C in a small window"
}

too_small linux ./run-game
too_small windows ./run-windows-game
play linux ./run-game
play windows ./run-windows-game
edit_and_break linux ./run-game
edit_and_break windows ./run-windows-game

# The title screen sends the player to the guide beside estranzo.exe.
diff <(sed '17,19d' "$WORK/linux.title") <(sed '17,19d' "$WORK/windows.title") >&2 ||
    fail "the title screens differ (linux, windows)"
guide=("     Návod a popis hry: soubor README.txt" "     vedle estranzo.exe (česky, pak anglicky)."
    "     Nápověda k příkazové řádce: estranzo /?")
for i in 0 1 2; do
    line=$(sed -n "$((17 + i))p" "$WORK/windows.title")
    text=${line:0:51}  # left of the logo
    [[ "${text%"${text##*[! ]}"}" == "${guide[i]}" ]] || fail "title screen row $((17 + i)): '$line'"
done
for screen in menu purchase save load status end break; do
    diff -u "$WORK/linux.$screen" "$WORK/windows.$screen" >&2 || fail "the $screen screens differ (linux, windows)"
done
cmp "$WORK/linux.saved" "$WORK/windows.saved" || fail "the saved games differ"
grep -q ',"vesnice",' "$WORK/windows.saved" || fail "not a saved game: $(cat -v "$WORK/windows.saved")"
[[ -z ${E2E_SHOW:-} ]] || { cat "$WORK/windows.status" "$WORK/windows.end"; cat -A "$WORK/windows.saved"; }
echo "windows end to end: ok (8 screens and the saved game as on Linux)"
