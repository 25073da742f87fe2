# SIGTTIN and SIGTTOU sent to the game while a screen waits for a key act as
# a stop request: the terminal is given back in the shell's modes with the
# cursor shown, then the game stops, and fg brings it back redrawn. Started
# in the background, the game stops as the terminal stops any program that
# touches it there (it does not spin on the refused mode change), and fg
# starts it.
source "$(dirname "$0")/lib.sh"

stopped() { shell_prompt_shown && screen_has "Stopped"; }

start_shell tmux-256color
start_game
expect_main_menu
type_line 5
expect_row 24 " Stiskněte nějakou klávesu..."
expect_cursor "29,23,0"

for signal in TTIN TTOU; do
    kill -s "$signal" "$(game_pid)"
    wait_for "the shell after SIG$signal" stopped
    [[ "$(raw_output | grep -ao $'\e\[?25[hl]' | tail -n 1)" == $'\e[?25h' ]] || fail "SIG$signal: cursor left hidden"
    [[ "$(raw_output | grep -ao $'\e\[[0-9] q' | tail -n 1)" == $'\e[0 q' ]] || fail "SIG$signal: cursor shape not reset"
    rm -f "$WORK/stty.now"
    type_line 'stty -g >stty.now'
    wait_for "the modes" test -s "$WORK/stty.now"
    cmp -s "$WORK/stty.before" "$WORK/stty.now" ||
        fail "SIG$signal: tty modes changed: $(cat "$WORK/stty.before") -> $(cat "$WORK/stty.now")"
    type_line clear
    wait_for "the screen cleared" row_is 1 '$'
    type_line fg
    expect_row 24 " Stiskněte nějakou klávesu..."
    expect_cursor "29,23,0"
    screen_has_line " Kapitál               50,000 Kč" || fail "SIG$signal: not redrawn whole after fg"
done
type_keys Enter
expect_row 20 "$MENU_PROMPT"
type_line 10
expect_exit 0

# In the background from the start: stopped before it changes the terminal,
# and asleep while stopped.
type_line clear
wait_for "the screen cleared" row_is 1 '$'
start_game "" "&"
game_stopped() { [[ -s $WORK/wrapper.pid ]] && [[ "$(ps -o stat= -p "$(game_pid)" 2>/dev/null)" == T* ]]; }
# Stopped (T), not running on the refused mode change again and again (R).
wait_for "the game stopped in the background" game_stopped
type_line jobs
wait_for "the job stopped" screen_has "Stopped"
type_line fg
expect_main_menu
type_line 10
expect_exit 0
echo "tty signals: ok"
