# Signals sent to the game while it waits at the menu prompt, with an answer
# half typed (the text cursor shown), and while a screen waits for any key
# (the cursor hidden): terminating ones and fatal ones alike give the terminal
# back as it was and end the game with status 128 + the signal.
source "$(dirname "$0")/lib.sh"

start_shell tmux-256color
for signal in TERM HUP INT QUIT SEGV ABRT; do
    start_game
    expect_main_menu
    type_keys 4
    expect_cursor "36,19,1"
    kill -s "$signal" "$(game_pid)"
    expect_exit $((128 + $(kill -l "$signal")))
    [[ "$(raw_output | grep -ao $'\e\[[0-9] q' | tail -n 1)" == $'\e[0 q' ]] || fail "SIG$signal: cursor shape not reset"
    [[ "$(raw_output | grep -ao $'\e\[?25[hl]' | tail -n 1)" == $'\e[?25h' ]] || fail "SIG$signal: cursor left hidden"
    screen_has_line "$MENU_TITLE" || fail "SIG$signal: the last screen is not on view"
    type_line clear
    wait_for "the screen cleared" row_is 1 '$'
done
# During the wait of a screen: the status report, its press-key line on row 24.
for signal in TERM HUP INT; do
    start_game
    expect_main_menu
    type_line 5
    expect_row 24 " Stiskněte nějakou klávesu..."
    expect_cursor "29,23,0"
    kill -s "$signal" "$(game_pid)"
    expect_exit $((128 + $(kill -l "$signal")))
    [[ "$(raw_output | grep -ao $'\e\[?25[hl]' | tail -n 1)" == $'\e[?25h' ]] || fail "SIG$signal: cursor left hidden"
    screen_has_line " Kapitál               50,000 Kč" || fail "SIG$signal: the status report is not on view"
    type_line clear
    wait_for "the screen cleared" row_is 1 '$'
done
echo "signals: ok"
