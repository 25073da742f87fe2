# A paste of 10,000 characters into the menu prompt: the typed line keeps the
# first 255 and the rest is refused, and the game keeps up with it: the keys
# behind the paste edit the line, Esc empties it and 10 ends the game.
source "$(dirname "$0")/lib.sh"

pattern=abcdefghijklmnopqrstuvwxyz
text=""
while ((${#text} < 10000)); do text+=$pattern; done
text=${text:0:10000}

# The typed line as the pane shows it: behind the prompt on row 20, then on
# the rows it runs onto (the menu leaves them empty).
typed_line() {
    local line
    line=$(row 20)
    line=${line#"$MENU_PROMPT"}
    line=${line# }
    local r
    for r in 21 22 23 24; do line+=$(row "$r"); done
    printf '%s' "$line"
}

start_shell tmux-256color
start_game
expect_main_menu

tm set-buffer -b long-paste -- "$text"
tm paste-buffer -d -b long-paste -t "$SESSION"
# Home and an overwritten first character come behind the paste, and no
# pasted character is a capital: once the Z shows, the whole paste is read.
type_keys Home Z
expect_row 20 "$MENU_PROMPT Z${text:1:44}"
expect_cursor "36,19,1"

typed=$(typed_line)
((${#typed} == 255)) || fail "the typed line holds ${#typed} characters, not 255"
[[ $typed == "Z${text:1:254}" ]] || fail "the typed line is not the paste's first 255 characters: $typed"
row_is 23 "${text:205:50}" || fail "row 23: $(row 23)"

type_keys End
# 35 columns of prompt and 255 characters end in column 50 of row 23.
expect_cursor "50,22,1"
type_keys Escape
expect_row 20 "$MENU_PROMPT"
expect_cursor "$AT_ANSWER"
[[ -z $(typed_line) ]] || fail "Esc left '$(typed_line)'"
type_keys 1 0 Enter
expect_exit 0
echo "paste: ok"
