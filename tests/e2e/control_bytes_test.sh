# A saved game whose place name holds ESC, BEL and the bytes of a clear and a
# window-title sequence: it loads, and the status report shows the bytes as
# visible glyphs while the terminal acts on none of them.
source "$(dirname "$0")/lib.sh"

readonly LOADED=" Vaše pozice byla úspěšně otevřena."
readonly STATUS_TITLE=" RIDIZA ESTRANZO SIMULÁTOR - stav"
# ESC shows as an arrow to the left, BEL as a bullet.
readonly PLACE_ROW=" Statut obce, v níž jste je v←[2Jx•←]0;pwned•y."

pane_title() { tm display-message -p -t "$SESSION" '#{pane_title}'; }

# The game starts in the shell's working directory.
printf '1,0,0,0,0,0,0,0,0,50000,"v\x1b[2Jx\x07\x1b]0;pwned\x07y",0\r\n' >"$WORK/obec.sav"

start_shell tmux-256color
title_before=$(pane_title)
start_game
expect_main_menu

type_line 9
wait_for "the file name prompt" screen_has " Zadejte jméno souboru:"
type_line obec.sav
wait_for "the game to load" screen_has "$LOADED"
# Home ends the wait and then types nothing at the menu prompt.
type_keys Home
expect_row 20 "$MENU_PROMPT"

type_line 5
expect_row 4 "$PLACE_ROW"
row_is 2 "$STATUS_TITLE" || fail "the status title is gone: row 2 is '$(row 2)'"
row_is 6 " Seznam věcí, zvířat a zaměstnanců:" || fail "row 6: $(row 6)"
row_is 24 " Stiskněte nějakou klávesu..." || fail "row 24: $(row 24)"
[[ "$(pane_title)" == "$title_before" ]] || fail "the window title changed to '$(pane_title)'"
raw_output_has $'\e]0;pwned' && fail "the title sequence reached the terminal"

type_keys Home
expect_row 20 "$MENU_PROMPT"
type_line 10
expect_exit 0
[[ "$(pane_title)" == "$title_before" ]] || fail "the window title changed to '$(pane_title)'"
echo "control bytes: ok"
