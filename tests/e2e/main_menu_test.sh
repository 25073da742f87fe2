# The main menu on a real terminal under two TERMs: drawn in its colours with
# the user's screen pushed into the scrollback, answers edited with the
# editing keys and re-asked, entry 10 ends with status 0, the menu stays on
# view with the shell prompt below it, and the terminal works as before.
source "$(dirname "$0")/lib.sh"

for term in tmux-256color screen; do
    start_shell "$term"
    type_line "echo before-the-game-$term"
    wait_for "the shell's output" screen_has "before-the-game-$term"
    start_game
    expect_main_menu

    screen_has "before-the-game" && fail "the user's screen was not replaced"
    history_text | grep -q "^before-the-game-$term" || fail "the user's screen is not in the scrollback"
    row_is 5 " 1. Koupit" || fail "row 5: $(row 5)"
    row_is 18 " 10. Ukončení simulátoru" || fail "row 18: $(row 18)"
    [[ "$(style_at 2 2)" == "97 44" ]] || fail "title not bright white on blue: $(style_at 2 2)"
    [[ "$(style_at 5 2)" == "95 44" ]] || fail "entry not light magenta on blue: $(style_at 5 2)"
    [[ "$(style_at 20 2)" == "95 44" ]] || fail "prompt not light magenta on blue: $(style_at 20 2)"

    # "9", Left, "0" overwrites the 9: the answer 0 is re-asked.
    type_keys 9 Left 0
    expect_row 20 "$MENU_PROMPT 0"
    expect_cursor "36,19,1"
    type_keys Enter
    expect_cursor "$AT_ANSWER"

    # "22", Ctrl+Left to the word's start, "1", End, Backspace, "1": 11 is re-asked.
    type_keys 2 2 C-Left 1 End BSpace 1
    expect_row 20 "$MENU_PROMPT 11"
    expect_cursor "37,19,1"
    type_keys Enter
    expect_cursor "$AT_ANSWER"

    # "5", Home, Del empty the line; "0", Home, Ins, "1" inserts: 10 ends the game.
    type_keys 5 Home DC 0 Home IC 1
    expect_row 20 "$MENU_PROMPT 10"
    expect_cursor "36,19,1"
    wait_for "a block cursor in insert mode" raw_output_has $'\e[2 q'
    type_keys C-Right
    expect_cursor "37,19,1"
    type_keys Enter
    expect_exit 0

    row_is 2 "$MENU_TITLE" || fail "the menu is not on view after the end"
    row_is 20 "$MENU_PROMPT 10" || fail "row 20 after the end: $(row 20)"
    row_is 25 '$' || fail "the shell prompt is not on row 25: '$(row 25)'"
    [[ "$(raw_output | grep -ao $'\e\[[0-9] q' | tail -n 1)" == $'\e[0 q' ]] || fail "cursor shape not reset"
    [[ "$(style_at 25 1)" == "39 49" ]] || fail "the shell prompt is not in default colours: $(style_at 25 1)"

    type_line "echo after-the-game-works"
    wait_for "the shell to run a command" screen_has_line "after-the-game-works"
done
echo "main menu: ok"
