# Ctrl+Z, and SIGTSTP sent from outside, suspend the game like any terminal
# program: the shell gets the terminal back in its own modes, and fg brings the
# game back redrawn whole, the half-typed answer included.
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
echo "suspend: ok"
