# Ctrl+Z, and SIGTSTP sent from outside, suspend the game like any terminal
# program: the shell gets the terminal back in its own modes, and fg brings the
# game back redrawn whole, the half-typed answer included; kill %1 ends the
# suspended game.
source "$(dirname "$0")/lib.sh"

stopped() { shell_prompt_shown && screen_has "Stopped"; }

start_shell tmux-256color
start_game
expect_main_menu
type_keys 3
expect_cursor "36,19,1"

for how in ctrl-z sigtstp; do
    if [[ $how == ctrl-z ]]; then type_keys C-z; else kill -s TSTP "$(game_pid)"; fi
    wait_for "the shell after $how" stopped
    [[ "$(raw_output | grep -ao $'\e\[[0-9] q' | tail -n 1)" == $'\e[0 q' ]] || fail "$how: cursor shape not reset"
    type_line clear
    wait_for "the screen cleared" row_is 1 '$'
    type_line fg
    expect_row 20 "$MENU_PROMPT 3"
    expect_cursor "36,19,1"
    row_is 2 "$MENU_TITLE" || fail "$how: not redrawn whole after fg"
done

type_keys BSpace 1 0 Enter
expect_exit 0

# kill %1 sends SIGTERM and SIGCONT to the stopped job: the game wakes in the
# background and dies of SIGTERM at once, leaving the shell's terminal alone.
start_game
expect_main_menu
type_keys C-z
wait_for "the shell after ctrl-z" stopped
type_line 'kill %1'
# The wrapper records the modes behind the shell's back here, so the shell is
# asked for them instead.
wait_for "the game to end" game_ended
[[ "$(game_status)" == 143 ]] || fail "exit status $(game_status), expected 143"
type_line 'stty -g >stty.now'
wait_for "the modes" test -s "$WORK/stty.now"
cmp -s "$WORK/stty.before" "$WORK/stty.now" ||
    fail "tty modes changed: $(cat "$WORK/stty.before") -> $(cat "$WORK/stty.now")"
echo "suspend: ok"
