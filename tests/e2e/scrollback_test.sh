# A terminal that keeps what a clear of the whole screen erases (tmux's
# scroll-on-clear, on by default) must not collect the game's screens in its
# scrollback: changing screens never clears from the top left, so the
# scrollback holds what the user had before the game, once.
source "$(dirname "$0")/lib.sh"

history_size() { tm display-message -p -t "$SESSION" '#{history_size}'; }

start_shell tmux-256color
tm set-option -w -t "$SESSION" scroll-on-clear on
start_game
expect_main_menu
before=$(history_size)

# The status report, and travel to the town (refused: no tent), back to the
# main menu each time.
for keys in "5 Enter" "7 Enter 2 Enter"; do
    # shellcheck disable=SC2086 # one tmux key name a word
    type_keys $keys
    wait_for "the screen after $keys" screen_has "Stiskněte nějakou klávesu..."
    type_keys F1
    expect_row 20 "$MENU_PROMPT"
done
[[ "$(history_size)" == "$before" ]] || fail "the scrollback grew from $before to $(history_size) rows"
