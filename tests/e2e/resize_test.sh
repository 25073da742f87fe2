# Resizing while the game runs, in a locale without UTF-8 (plain ASCII stand-ins):
# a window too small shows a request for a larger one, and keys typed then are
# dropped (the player cannot see what they would do); large enough again, the
# game is redrawn whole. An 80 x 24 window shows all
# the game writes.
source "$(dirname "$0")/lib.sh"

readonly ASCII_TITLE=" RIDIZA ESTRANZO SIMULATOR - hlavni menu"
readonly ASCII_PROMPT=" Zadejte vasi volbu cislem (1-10):"
resize() { tm resize-window -t "$SESSION" -x "$1" -y "$2"; }

start_shell tmux-256color C 24
start_game
pass_title_screen
expect_row 20 "$ASCII_PROMPT"
expect_cursor "$AT_ANSWER"
row_is 2 "$ASCII_TITLE" || fail "row 2: $(row 2)"

for size in "60 20" "79 30" "100 23"; do
    resize $size
    wait_for "the request for a larger window at $size" row_is 2 "Zvetsete je prosim alespon na 80 x 24 znaku."
    row_is 1 "Okno je prilis male." || fail "row 1 at $size: $(row 1)"
    [[ "$(cursor)" == *,0 ]] || fail "cursor shown in a window too small"
done
# Keys typed while the request is on view are dropped with a beep.
type_keys 7
wait_for "the beep of the dropped key" raw_output_has $'\a'
resize 100 30
expect_row 20 "$ASCII_PROMPT"
expect_cursor "$AT_ANSWER"
type_keys 7
expect_row 20 "$ASCII_PROMPT 7"
row_is 2 "$ASCII_TITLE" || fail "not redrawn whole after growing: row 2 is '$(row 2)'"
screen_has "Okno" && fail "the request stayed on view"

resize 80 24
expect_row 2 "$ASCII_TITLE"
expect_row 20 "$ASCII_PROMPT 7"
row_is 18 " 10. Ukonceni simulatoru" || fail "row 18: $(row 18)"
type_keys BSpace 1 0 Enter
expect_exit 0
row_is 24 '$' || fail "the shell prompt is not on the last row: '$(row 24)'"
echo "resize: ok"
