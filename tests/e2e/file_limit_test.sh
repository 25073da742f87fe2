# A save under a file-size limit (ulimit -f 0) fails like any failed save: the
# game goes on, the old file stays as it was and no temporary file is left.
source "$(dirname "$0")/lib.sh"

printf 'the old game\r\n' >"$WORK/hra"
cp "$WORK/hra" "$WORK/hra.before"

start_shell tmux-256color
start_game FILE_LIMIT=0
expect_main_menu
type_keys 8 Enter
wait_for "the file name prompt" screen_has " Zadejte jméno souboru:"
type_keys -l hra
type_keys Enter
wait_for "the failure lines" screen_has " Chyba při ukládání! Pozice není správně uložena!"
cmp -s "$WORK/hra" "$WORK/hra.before" || fail "the old file changed"
compgen -G "$WORK/.estranzo-*" >/dev/null && fail "a temporary file was left: $(ls -a "$WORK")"

type_keys Enter
expect_row 2 "$MENU_TITLE"
type_keys 1 0 Enter
expect_exit 0
echo "file limit: ok"
