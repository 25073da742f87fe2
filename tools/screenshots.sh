#!/usr/bin/env bash
# Makes the README's pictures from the real game: the title screen and the
# main menu, captured in tmux at 80 x 25 and drawn by render_capture.py.
# Usage: tools/screenshots.sh [path/to/estranzo]   (default: the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/release/estranzo}")
socket="estranzo-shots-$$"
capture=$(mktemp)
tm() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -f "$capture"' EXIT

wait_for() {
    local end=$((SECONDS + 10))
    until tm capture-pane -p | grep -qF -- "$1"; do
        ((SECONDS < end)) || { echo "screenshots: no '$1' on the screen" >&2; exit 1; }
        sleep 0.05
    done
}

# shot NAME: the pane as docs/NAME.png, with the cursor where the game shows one.
shot() {
    local flag x y cursor=()
    tm capture-pane -p -e >"$capture"
    read -r flag x y < <(tm display-message -p '#{cursor_flag} #{cursor_x} #{cursor_y}')
    [[ $flag == 1 ]] && cursor=(--cursor "$x,$y")
    # The game clears in blue, so the blanks tmux leaves out are blue.
    python3 tools/render_capture.py --blank 1 "${cursor[@]}" "$capture" "docs/$1.png"
}

tm new-session -d -x 80 -y 25 env -i LC_ALL=C.UTF-8 TERM=xterm-256color "$game"
wait_for "Stiskněte nějakou klávesu..."
shot title-screen
tm send-keys Home
wait_for "Zadejte vaši volbu číslem"
shot main-menu
tm send-keys 1 0 Enter
echo "screenshots: docs/title-screen.png, docs/main-menu.png"
