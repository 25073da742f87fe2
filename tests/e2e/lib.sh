# Shared helpers of the end-to-end tests: a private tmux server, an interactive
# shell in a pane, the game started from it through a wrapper that records the
# tty modes around it and its exit status, and polling of the pane with a deadline.
# Each test script sources this with the path of the estranzo binary as $1.
set -euo pipefail

[[ $# -ge 1 && -x $1 ]] || { echo "usage: $0 path/to/estranzo" >&2; exit 2; }
GAME=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
WORK=$(mktemp -d)
SOCKET="estranzo-e2e-$$-$RANDOM"
SESSION=""
DEADLINE_SECONDS=${E2E_DEADLINE_SECONDS:-10}
# tmux itself keeps UTF-8 whatever the locale of the test run is.
export LC_ALL=C.UTF-8
unset TMUX

# The pane's processes die a moment after their server and may still write
# into the folder (the pane's output, the wrapper's status): the removal is
# tried again rather than fail the test over its own leftovers.
cleanup() {
    tmux -L "$SOCKET" kill-server 2>/dev/null || true
    local try
    for try in 1 2 3 4 5 6 7 8 9 10; do
        rm -rf "$WORK" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "could not remove $WORK" >&2
}
trap cleanup EXIT

tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }

fail() {
    echo "FAIL: $*" >&2
    if [[ -n $SESSION ]]; then
        echo "--- pane:" >&2
        tm capture-pane -p -t "$SESSION" >&2 || true
        echo "--- cursor: $(cursor)" >&2
    fi
    exit 1
}

# The wrapper the shell runs: the game's pid is its child's. FILE_LIMIT in its
# environment limits the size of the files the game writes (ulimit -f).
cat >"$WORK/run-game" <<WRAPPER
#!/bin/sh
echo \$\$ >"$WORK/wrapper.pid"
stty -g </dev/tty >"$WORK/stty.before"
ulimit -c 0
# kill %1 signals the whole job; the wrapper outlives the game to record how it ended.
trap : TERM
if [ -n "\${FILE_LIMIT:-}" ]; then (ulimit -f "\$FILE_LIMIT"; exec "$GAME"); else "$GAME"; fi
status=\$?
stty -g </dev/tty >"$WORK/stty.after"
echo \$status >"$WORK/status"
WRAPPER
chmod +x "$WORK/run-game"

# wait_for WHAT COMMAND...: polls COMMAND until it succeeds or the deadline passes.
wait_for() {
    local what=$1
    shift
    local end=$((SECONDS + DEADLINE_SECONDS))
    until "$@"; do
        ((SECONDS < end)) || fail "timed out waiting for $what"
        sleep 0.05
    done
}

# start_shell TERM [LOCALE] [ROWS]: a fresh session, 80 columns wide, with an interactive shell.
# Without tmux (a bare build root) the test is skipped, saying so.
start_shell() {
    command -v tmux >/dev/null || { echo "skipped: tmux is not installed, the game cannot be played in it" >&2; exit 77; }
    local term=$1 locale=${2:-C.UTF-8} rows=${3:-25}
    local previous=$SESSION
    until [[ $SESSION != "$previous" ]]; do SESSION="s$RANDOM"; done
    tm new-session -d -s "$SESSION" -x 80 -y "$rows" -c "$WORK" \
        env -i PATH="$PATH" HOME="$WORK" TERM="$term" LC_ALL="$locale" PS1='$ ' HISTFILE=/dev/null \
        bash --norc --noprofile -i
    # Only now: killing the server's last session first would end the server
    # while the new session is being made ("server exited unexpectedly").
    [[ -z $previous ]] || tm kill-session -t "$previous"
    # A terminal that drops what a clear erases, so only the game's own push keeps it.
    tm set-option -w -t "$SESSION" scroll-on-clear off
    tm pipe-pane -t "$SESSION" -o "cat >>'$WORK/output.$SESSION'"
    wait_for "the shell prompt" shell_prompt_shown
}

# type_keys KEY...: tmux key names, or literal text with -l as the first word.
type_keys() { tm send-keys -t "$SESSION" "$@"; }
type_line() { tm send-keys -t "$SESSION" -l "$1"; tm send-keys -t "$SESSION" Enter; }

screen_text() { tm capture-pane -p -t "$SESSION"; }
# row N: the pane's row N (from 1), trailing blanks removed.
row() { screen_text | sed -n "$1p" | sed 's/[[:space:]]*$//'; }

# style_at ROW COLUMN: the SGR colours "fg bg" of a written cell (39 and 49 are
# the defaults), read off the pane's capture with escapes, whose colour state
# runs on from row to row.
style_at() {
    local target_row=$1 target_column=$2 fg=39 bg=49 row=0 line
    while IFS= read -r line; do
        ((++row))
        local column=0 i=0 n=${#line}
        while ((i < n)); do
            if [[ ${line:i:1} == $'\e' ]]; then
                local params=${line:i+2}
                params=${params%%m*}
                i=$((i + ${#params} + 3))
                local -a codes
                IFS=';' read -ra codes <<<"${params:-0}"
                local k
                for ((k = 0; k < ${#codes[@]}; k++)); do
                    case ${codes[k]:-0} in
                        0) fg=39 bg=49 ;;
                        3[0-7] | 39 | 9[0-7]) fg=${codes[k]} ;;
                        4[0-7] | 49 | 10[0-7]) bg=${codes[k]} ;;
                        38 | 48) [[ ${codes[k + 1]:-} == 5 ]] && k=$((k + 2)) || k=$((k + 4)) ;;
                    esac
                done
                continue
            fi
            ((++column))
            ((++i))
            if ((row == target_row && column == target_column)); then
                echo "$fg $bg"
                return
            fi
        done
        ((row == target_row)) && { echo "blank"; return; }
    done < <(tm capture-pane -p -e -t "$SESSION")
}
history_text() { tm capture-pane -p -S - -E -1 -t "$SESSION"; }
# "x,y,visible" with x and y from 0.
cursor() { tm display-message -p -t "$SESSION" '#{cursor_x},#{cursor_y},#{cursor_flag}'; }
raw_output() { cat "$WORK/output.$SESSION" 2>/dev/null || true; }
raw_output_has() { raw_output | grep -qaF -- "$1"; }

row_is() { [[ "$(row "$1")" == "$2" ]]; }
cursor_is() { [[ "$(cursor)" == "$1" ]]; }
screen_has() { screen_text | grep -qF -- "$1"; }
screen_has_line() { screen_text | grep -qxF -- "$1"; }
last_row_is_prompt() { screen_text | sed '/^[[:space:]]*$/d' | tail -n 1 | grep -qx '\$ *'; }
shell_prompt_shown() { last_row_is_prompt && [[ "$(cursor)" == *,1 ]]; }

expect_row() { wait_for "row $1 to be '$2'" row_is "$1" "$2"; }
expect_cursor() { wait_for "the cursor at $1" cursor_is "$1"; }

# start_game [PREFIX [SUFFIX]]: runs the game from the shell (whose working
# directory is $WORK), e.g. with "TERM=dumb" in front or "2>err" behind.
start_game() {
    rm -f "$WORK/status" "$WORK/wrapper.pid"
    type_line "${1:-}${1:+ }./run-game${2:+ }${2:-}"
}

game_pid() { pgrep -P "$(cat "$WORK/wrapper.pid")"; }
game_ended() { [[ -s $WORK/status ]]; }
game_status() { cat "$WORK/status"; }

# The game ended with STATUS and left the tty modes as it found them.
expect_exit() {
    wait_for "the game to end" game_ended
    [[ "$(game_status)" == "$1" ]] || fail "exit status $(game_status), expected $1"
    cmp -s "$WORK/stty.before" "$WORK/stty.after" ||
        fail "tty modes changed: $(cat "$WORK/stty.before") -> $(cat "$WORK/stty.after")"
    wait_for "the shell prompt after the game" shell_prompt_shown
}

readonly MENU_TITLE=" RIDIZA ESTRANZO SIMULÁTOR - hlavní menu"
readonly MENU_PROMPT=" Zadejte vaši volbu číslem (1-10):"
# Where the cursor stands behind the menu prompt: column 36 of row 20.
readonly AT_ANSWER="35,19,1"

# From the title screen on to the main menu: a key that types nothing (it
# reaches the menu prompt, where Home on an empty line changes nothing).
pass_title_screen() {
    wait_for "the title screen" screen_has "E S T R A N Z O"
    # The hidden cursor stands where the game's is, row 24, column 1, for
    # whatever comes after the program.
    expect_cursor "0,23,0"
    type_keys Home
}

expect_main_menu() {
    pass_title_screen
    expect_row 20 "$MENU_PROMPT"
    expect_cursor "$AT_ANSWER"
    row_is 2 "$MENU_TITLE" || fail "no menu title on row 2"
}
