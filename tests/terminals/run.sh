#!/usr/bin/env bash
# The game in real terminal emulators under Xvfb, 80 x 25, keys typed through
# xdotool: each terminal's cursor given back as it was found, its editing keys
# reaching the game, and the game's colours as drawn on its screen.
# usage: run.sh path/to/estranzo [TERMINAL...]
# Every named terminal must start; a terminal that does not is a failure.
set -euo pipefail

[[ $# -ge 1 && -x $1 ]] || { echo "usage: $0 path/to/estranzo [TERMINAL...]" >&2; exit 2; }
GAME=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
HERE=$(cd "$(dirname "$0")" && pwd)
TERMINALS=("$@")
((${#TERMINALS[@]})) || TERMINALS=(xterm st sakura kitty alacritty)
DEADLINE_SECONDS=${TERMINALS_DEADLINE_SECONDS:-20}
DISPLAY_NUMBER=${TERMINALS_DISPLAY:-57}
export DISPLAY=:$DISPLAY_NUMBER

ROOT=$(mktemp -d)
XVFB_PID=""
TERMINAL_PID=""
failures=0

stop_terminal() {
    [[ -n $TERMINAL_PID ]] || return 0
    kill "$TERMINAL_PID" 2>/dev/null || true
    local try
    for try in $(seq 50); do
        kill -0 "$TERMINAL_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$TERMINAL_PID" 2>/dev/null || true
    wait "$TERMINAL_PID" 2>/dev/null || true
    TERMINAL_PID=""
}

cleanup() {
    stop_terminal
    if [[ -n $XVFB_PID ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$ROOT"
}
trap cleanup EXIT
trap "exit 1" TERM INT HUP

# A display of our own: one already there means someone else's server.
[[ ! -e /tmp/.X11-unix/X$DISPLAY_NUMBER && ! -e /tmp/.X$DISPLAY_NUMBER-lock ]] ||
    { echo "terminals: display $DISPLAY is in use (TERMINALS_DISPLAY picks another)" >&2; exit 1; }
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$ROOT/xvfb.log" 2>&1 &
XVFB_PID=$!
for try in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    kill -0 "$XVFB_PID" 2>/dev/null || { cat "$ROOT/xvfb.log" >&2; echo "terminals: Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
xdpyinfo >/dev/null 2>&1 || { echo "terminals: Xvfb did not answer" >&2; exit 1; }

# The shell script each terminal runs: the cursor style asked for (DECRQSS)
# before and after the game, the same prompt on the last row before and after
# it for the cursor's pictures, the game under script(1), which records the
# bytes it writes.
cat >"$ROOT/session.sh" <<'SESSION'
#!/bin/sh
cd "$WORK"
ask_cursor() {
    saved=$(stty -g)
    # No reply within half a second: the terminal does not answer DECRQSS.
    stty raw -echo min 0 time 5
    printf '\033P$q q\033\\'
    cat >"$1"
    stty "$saved"
}
await() {
    i=0
    while [ ! -e "$1" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
}
ask_cursor cursor.before
env >environment
printf '\033[2J\033[25;1H> '
touch ready
await pictured
SHELL=/bin/sh script -q -f -e -c "$GAME" game.bytes
echo $? >status
ask_cursor cursor.after
# The game leaves the cursor at the start of the blank last row.
printf '> '
touch ended
await quit
SESSION

# The command line that opens each terminal at 80 x 25 running the session.
terminal_command() {
    local session="sh $ROOT/session.sh"
    case $1 in
        xterm) echo "xterm -geometry 80x25 -e $session" ;;
        st) echo "st -g 80x25 -e $session" ;;
        sakura) echo "sakura -c 80 -r 25 -x '$session'" ;;
        xfce4-terminal) echo "xfce4-terminal --disable-server --geometry=80x25 -x $session" ;;
        kitty) echo "kitty -o initial_window_width=80c -o initial_window_height=25c -o remember_window_size=no $session" ;;
        alacritty) echo "alacritty -o window.dimensions.columns=80 -o window.dimensions.lines=25 -e $session" ;;
        *) return 1 ;;
    esac
}

# The shape the family table gives back at the end (tty/terminal_sequences.cpp).
expected_shape_reset() {
    case $1 in
        xterm) echo 2 ;;
        *) echo 0 ;;
    esac
}

problem() {
    echo "FAIL: $TERMINAL: $*" >&2
    ((++failures))
}

wait_for() {
    local what=$1
    shift
    local end=$((SECONDS + DEADLINE_SECONDS))
    until "$@"; do
        ((SECONDS < end)) || { problem "timed out waiting for $what"; return 1; }
        sleep 0.1
    done
}

# How often TEXT has been written by the game so far.
written() { grep -aoF -- "$1" "$WORK/game.bytes" 2>/dev/null | wc -l; }
written_more() { (($(written "$1") > $2)); }
exists() { [[ -e $1 ]]; }

keys() { xdotool key --delay 60 "$@"; }
shot() { xwd -root -silent | convert xwd:- "png:$1"; }

# The distinct pictures of the last row's first cells, the cursor behind the
# prompt among them, over two seconds: one when it is steady, two when it blinks.
cursor_pictures() {
    local height=$((WIN_H / 25)) width=$((WIN_W / 8)) frame
    for frame in 1 2 3 4 5 6 7 8; do
        xwd -root -silent | convert xwd:- -crop "${width}x$height+$WIN_X+$((WIN_Y + WIN_H - height))" +repage rgb:- |
            md5sum | cut -c1-12
        sleep 0.2
    done | sort -u | tr '\n' ' '
}

# cell ROW FIRST LAST: "background foreground contrast" of those cells.
cell() {
    /usr/bin/python3 "$HERE/cell_colours.py" "$WORK/menu.png" "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H" 25 80 "$@"
}

play() {
    WORK=$ROOT/$TERMINAL
    mkdir -p "$WORK/home"
    local command
    command=$(terminal_command "$TERMINAL") || { problem "unknown terminal"; return; }
    # A clean environment: no other terminal's variables, a locale that exists.
    env -i DISPLAY="$DISPLAY" PATH="$PATH" HOME="$WORK/home" LC_ALL=C.UTF-8 WORK="$WORK" GAME="$GAME" \
        LIBGL_ALWAYS_SOFTWARE=1 XDG_RUNTIME_DIR="$WORK/home" \
        timeout 120 sh -c "exec $command" >"$WORK/terminal.log" 2>&1 &
    TERMINAL_PID=$!
    wait_for "the terminal to start" exists "$WORK/ready" || return

    local window
    window=$(timeout 10 xdotool search --sync --onlyvisible --name . 2>/dev/null | tail -n 1) || true
    [[ -n $window ]] || { problem "no window"; return; }
    eval "$(xdotool getwindowgeometry --shell "$window")"
    WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
    xdotool mousemove --window "$window" 20 20
    xdotool windowfocus "$window" 2>/dev/null || true
    sleep 0.5
    local pictures_before pictures_after
    pictures_before=$(cursor_pictures)
    touch "$WORK/pictured"

    wait_for "the title screen" written_more "E S T R A N Z O" 0 || return
    keys Home
    wait_for "the main menu" written_more "Zadejte vaši volbu" 0 || return
    sleep 0.5
    shot "$WORK/menu.png"

    # The name typed, then edited: "one.two.three", Ctrl+Left to "three",
    # Ctrl+End cuts it, Ctrl+Left to "two", Del takes its "t", Ins and "T"
    # put one back, Ctrl+Right to the end and "x": only if every key arrived
    # as itself is the game saved as one.Two.x.
    keys 8 Return
    wait_for "the file name prompt" written_more "Zadejte jméno souboru" 0 || return
    xdotool type --delay 60 one.two.three
    keys ctrl+Left ctrl+End ctrl+Left Delete Insert T ctrl+Right x Return
    wait_for "the save" written_more "úspěšně uložena" 0 || {
        echo "files: $(ls "$WORK")" >&2
        return
    }
    [[ -e $WORK/one.Two.x ]] || problem "the edited name is not one.Two.x: $(ls "$WORK" | tr '\n' ' ')"
    local menus
    menus=$(written "Zadejte vaši volbu")
    keys Return
    wait_for "the main menu again" written_more "Zadejte vaši volbu" "$menus" || return
    keys 1 0 Return
    wait_for "the game to end" exists "$WORK/ended" || return
    [[ $(cat "$WORK/status") == 0 ]] || problem "exit status $(cat "$WORK/status")"
    sleep 0.5
    pictures_after=$(cursor_pictures)

    # The cursor: as the terminal itself reports it, where it answers, and
    # the last shape the game sent, as the family table says.
    local before after last
    before=$(cat -v "$WORK/cursor.before")
    after=$(cat -v "$WORK/cursor.after")
    [[ $before == "$after" ]] || problem "cursor style before the game '$before', after it '$after'"
    # Shape, colour and blinking as drawn: the same pictures before and after.
    [[ $pictures_before == "$pictures_after" ]] ||
        problem "the cursor looks otherwise after the game: pictures $pictures_before-> $pictures_after"
    last=$(grep -aoE $'\e\\[[0-9] q' "$WORK/game.bytes" | tail -n 1 | tr -dc 0-9)
    [[ $last == "$(expected_shape_reset "$TERMINAL")" ]] ||
        problem "the last cursor shape sent is '$last', expected $(expected_shape_reset "$TERMINAL")"

    # The colours: bright white title and light magenta entries on the PC
    # palette's blue, which every terminal here is given as exact values.
    local title entry
    title=$(cell 2 2 40)
    entry=$(cell 5 2 10)
    read -r bg fg ratio <<<"$entry"
    [[ $bg == 0000aa ]] || problem "the background is #$bg, not the palette's blue #0000aa"
    [[ $fg == ff55ff ]] || problem "the entries are #$fg, not the palette's light magenta #ff55ff"
    awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || problem "light magenta on blue at $ratio : 1"
    read -r bg fg ratio <<<"$title"
    [[ $fg == ffffff ]] || problem "the title is #$fg, not white"
    echo "$TERMINAL: TERM=$(sed -n 's/^TERM=//p' "$WORK/environment"), cursor reply '$before' -> '$after'," \
        "last shape $last, cursor pictures $pictures_before, entry $entry, title $title"

    touch "$WORK/quit"
    wait_for "the terminal to close" terminal_gone || true
    stop_terminal
}

terminal_gone() { ! kill -0 "$TERMINAL_PID" 2>/dev/null; }

for TERMINAL in "${TERMINALS[@]}"; do
    start=$SECONDS
    before_failures=$failures
    play || true
    stop_terminal
    if ((failures == before_failures)); then
        echo "$TERMINAL: ok ($((SECONDS - start)) s)"
    elif [[ -s $ROOT/$TERMINAL/terminal.log ]]; then
        echo "--- $TERMINAL's own output:" >&2
        tail -n 20 "$ROOT/$TERMINAL/terminal.log" >&2
    fi
done
((failures == 0)) || { echo "terminals: $failures failures" >&2; exit 1; }
echo "terminals: ok"
