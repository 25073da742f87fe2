# Under a single-byte locale (ISO-8859-2) the Czech letters go out in the
# locale's own bytes, and letters typed in those bytes are taken: a game saved
# as "isoěš" lands in a file of that name (the file system's UTF-8). The locale
# is built into the test's own folder, so none needs installing. tmux shows
# only UTF-8, so the game's output is checked in the bytes it wrote.
source "$(dirname "$0")/lib.sh"

locale=cs_CZ.ISO-8859-2
mkdir "$WORK/locales"
if ! localedef -i cs_CZ -f ISO-8859-2 "$WORK/locales/$locale" 2>"$WORK/localedef.err"; then
    echo "skipped: localedef could not build $locale (the locales package is missing?)" >&2
    cat "$WORK/localedef.err" >&2
    exit 77
fi

# Output since the last mark.
mark() { MARK=$(raw_output | wc -c); }
written_since_mark() { raw_output | tail -c +$((MARK + 1)) | grep -qaF -- "$1"; }
expect_written() { wait_for "$1" written_since_mark "$2"; }

start_shell tmux-256color
mark
start_game "LOCPATH=$WORK/locales LC_ALL=$locale"
expect_written "the title in ISO-8859-2" $'Textov\xfd strategick\xfd simul\xe1tor (hra)'
mark
type_keys Home
expect_written "the main menu" "(1-10):"

mark
type_line 8
expect_written "the file-name prompt" $'Zadejte jm\xe9no souboru:'
mark
type_keys -l iso
type_keys -H ec b9
type_keys Enter
expect_written "the success line" $'\xfasp\xec\xb9n\xec ulo\xbeena.'
[[ -f $WORK/isoěš ]] || fail "no file isoěš: $(ls "$WORK")"
mark
type_keys Home
expect_written "the main menu again" "(1-10):"
type_line 10
expect_exit 0
echo "eight-bit locale: ok"
