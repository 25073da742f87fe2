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
((${#TERMINALS[@]})) || TERMINALS=(xterm st sakura kitty alacritty urxvt mlterm qterminal pterm pterm-putty)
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
stty size >size
printf '\033[2J\033[25;1H> '
touch ready
await pictured
SHELL=/bin/sh script -q -f -e -c "$GAME" game.bytes
echo $? >status
ask_cursor cursor.after
# The game leaves the cursor at the start of the blank last row, which a
# terminal that does not know DECRQSS has printed its text on.
printf '\r\033[K> '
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
        urxvt) echo "urxvt -geometry 80x25 -e $session" ;;
        mlterm) echo "mlterm -g 80x25 -e $session" ;;
        # No size option: its settings (qterminal_settings) give 80 x 25.
        qterminal) echo "qterminal -e '$session'" ;;
        # Its default TERM, xterm, as players have it.
        pterm) echo "pterm -geometry 80x25 -e $session" ;;
        # The TERM its users may set instead, for which the game sends no shape.
        pterm-putty) echo "pterm -geometry 80x25 -xrm 'pterm.TerminalType: putty' -e $session" ;;
        *) return 1 ;;
    esac
}

# The shape the family table gives back at the end (tty/terminal_sequences.cpp),
# by the TERM each sets: xterm, rxvt-unicode, mlterm, qterminal
# (xterm-256color) and pterm (xterm; it ignores shapes) the steady block;
# none for TERM=putty.
expected_shape_reset() {
    case $1 in
        xterm | urxvt | mlterm | qterminal | pterm) echo 2 ;;
        pterm-putty) echo "" ;;
        *) echo 0 ;;
    esac
}

# Whether the table sends these terminals the exact colours (qterminal by its
# COLORTERM=truecolor); the others get the palette's codes, which their own
# palettes draw.
exact_colours() {
    case $1 in
        urxvt | mlterm | pterm) return 1 ;;
        *) return 0 ;;
    esac
}

# qterminal's window at 80 x 25 cells of its default font, with no menu, tab
# bar or scroll bar around the terminal, and no question when it closes.
qterminal_settings() {
    mkdir -p "$1"
    cat >"$1/qterminal.ini" <<'SETTINGS'
[General]
AskOnExit=false
HideTabBarWithOneTab=true
MenuVisible=false
SaveSizeOnExit=false
ScrollbarPosition=0
TerminalMargin=0
[MainWindow]
fixedSize=@Size(810 530)
size=@Size(810 530)
SETTINGS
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
    # Qt wants its runtime directory private.
    mkdir -p -m 700 "$WORK/home"
    [[ $TERMINAL != qterminal ]] || qterminal_settings "$WORK/home/.config/qterminal.org"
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

    wait_for "the title screen" written_more "E S T R A N Z O" 0 || { echo "size $(cat "$WORK/size")" >&2; return; }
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
    # PuTTY sends nothing for Ctrl+End: there Del takes "three".
    local cut=ctrl+End
    [[ $TERMINAL != pterm* ]] || cut="Delete Delete Delete Delete Delete"
    xdotool type --delay 60 one.two.three
    keys ctrl+Left $cut ctrl+Left Delete Insert T ctrl+Right x Return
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
    local before after last colours
    before=$(cat -v "$WORK/cursor.before")
    after=$(cat -v "$WORK/cursor.after")
    [[ $before == "$after" ]] || problem "cursor style before the game '$before', after it '$after'"
    # Shape, colour and blinking as drawn: the same pictures before and after.
    [[ $pictures_before == "$pictures_after" ]] ||
        problem "the cursor looks otherwise after the game: pictures $pictures_before-> $pictures_after"
    last=$(grep -aoE $'\e\\[[0-9] q' "$WORK/game.bytes" | tail -n 1 | tr -dc 0-9) || true
    [[ $last == "$(expected_shape_reset "$TERMINAL")" ]] ||
        problem "the last cursor shape sent is '$last', expected '$(expected_shape_reset "$TERMINAL")'"

    if exact_colours "$TERMINAL"; then
        screen_colours
    else
        sent_palette_codes
    fi
    echo "$TERMINAL: TERM=$(sed -n 's/^TERM=//p' "$WORK/environment"), size $(cat "$WORK/size"), cursor reply '$before' -> '$after'," \
        "last shape '$last', cursor pictures $pictures_before, colours $colours"

    touch "$WORK/quit"
    wait_for "the terminal to close" terminal_gone || true
    stop_terminal
}

# The colours: bright white title and light magenta entries on the PC
# palette's blue, given as exact values whatever the terminal's theme.
screen_colours() {
    local title entry bg fg ratio
    title=$(cell 2 2 40)
    entry=$(cell 5 2 10)
    read -r bg fg ratio <<<"$entry"
    [[ $bg == 0000aa ]] || problem "the background is #$bg, not the palette's blue #0000aa"
    [[ $fg == ff55ff ]] || problem "the entries are #$fg, not the palette's light magenta #ff55ff"
    awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || problem "light magenta on blue at $ratio : 1"
    read -r bg fg ratio <<<"$title"
    [[ $fg == ffffff ]] || problem "the title is #$fg, not white"
    colours="entry $entry, title $title"
}

# Where the terminal's palette draws them: the codes of blue (44), light
# magenta (95) and bright white (97) sent, and no exact colour.
sent_palette_codes() {
    local codes code
    codes=" $(grep -aoE $'\e\\[[0-9;]*m' "$WORK/game.bytes" | tr -dc '0-9;\n' | tr ';\n' '  ') "
    for code in 44 95 97; do
        [[ $codes == *" $code "* ]] || problem "the palette code $code was not sent"
    done
    grep -aqE $'\e\\[[0-9;]*[34]8;2;' "$WORK/game.bytes" && problem "exact colours were sent to a palette terminal"
    colours="palette codes 44 95 97"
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
