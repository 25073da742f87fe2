# A paste of 10 MiB into the menu prompt, then Ctrl+C: the keys past the full
# line are refused in bulk, with at most one bell for each read of the
# terminal (a read takes at most 4 KiB), and Ctrl+C behind the paste ends the
# game with "*Break*" behind the 255 characters kept. Before, every refused
# key had its own bell and the paste held the game for a minute and more.
source "$(dirname "$0")/lib.sh"

readonly SIZE=$((10 * 1024 * 1024))
head -c "$SIZE" /dev/zero | tr '\0' 'a' >"$WORK/paste"

start_shell tmux-256color
start_game
expect_main_menu
bells_before=$(raw_output | tr -cd '\a' | wc -c)
tm load-buffer -b long-paste "$WORK/paste"
tm paste-buffer -d -b long-paste -t "$SESSION"
type_keys C-c
# The deadline is for slow builds (the sanitizers); the time is the bench's.
DEADLINE_SECONDS=60 wait_for "*Break* behind the pasted line" screen_has "*Break*"
expect_exit 0
line=$(row 20)$(row 21)$(row 22)$(row 23)
line=${line#"$MENU_PROMPT "}
aaaa=$(printf 'a%.0s' $(seq 255))
[[ $line == "$aaaa*Break*" ]] || fail "the typed line is not 255 pasted characters and *Break*: $line"
bells=$(($(raw_output | tr -cd '\a' | wc -c) - bells_before))
((bells >= 1)) || fail "no bell for the refused keys"
((bells <= SIZE / 4096)) || fail "$bells bells, more than the paste has pieces of 4 KiB"
echo "long paste: ok ($bells bells)"
