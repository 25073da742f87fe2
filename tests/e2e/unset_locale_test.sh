# A UTF-8 locale that is named but not installed (usual on servers and in
# containers): the game still writes UTF-8, as the name says, rather than
# falling back to ASCII look-alikes.
source "$(dirname "$0")/lib.sh"

mkdir "$WORK/no-locales"
start_shell tmux-256color
# LOCPATH pointing at an empty folder makes sure no such locale is found.
start_game "LOCPATH=$WORK/no-locales LC_ALL= LC_CTYPE= LANG=cs_CZ.UTF-8"
wait_for "the title screen" screen_has "E S T R A N Z O"
screen_has "Textový strategický simulátor (hra)" || fail "the Czech letters are not shown"
screen_has "░" || fail "the shade blocks of the logo are not shown"
type_keys Home
expect_row 2 "$MENU_TITLE"
type_line 10
expect_exit 0
echo "unset locale: ok"
