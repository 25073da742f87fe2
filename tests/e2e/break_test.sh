# Ctrl+C while an answer is typed writes "*Break*" behind it and ends the game
# as entry 10 does: status 0, the screen on view, the terminal as it was.
source "$(dirname "$0")/lib.sh"

start_shell tmux-256color
start_game
expect_main_menu
type_keys 1 2 Home
expect_cursor "$AT_ANSWER"
type_keys C-c
expect_exit 0
row_is 20 "$MENU_PROMPT 12*Break*" || fail "row 20: $(row 20)"
row_is 2 "$MENU_TITLE" || fail "the menu is not on view"
echo "break: ok"
