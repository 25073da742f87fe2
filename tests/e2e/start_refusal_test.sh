# Where there is no usable terminal the game refuses to start: one line on
# standard error, status 1, and nothing written to the terminal or changed in it.
source "$(dirname "$0")/lib.sh"

one_line_on_stderr() {
    [[ $(wc -l <"$WORK/err") == 1 ]] || fail "$1: stderr is not one line: $(cat "$WORK/err")"
    grep -q '^estranzo: ' "$WORK/err" || fail "$1: stderr: $(cat "$WORK/err")"
}

status=0
"$GAME" </dev/null >"$WORK/out" 2>"$WORK/err" || status=$?
[[ $status == 1 ]] || fail "no terminal at all: status $status"
one_line_on_stderr "no terminal at all"
[[ ! -s $WORK/out ]] || fail "no terminal at all: wrote to standard output"

start_shell tmux-256color
cases=("TERM=dumb|" "env -u TERM|" "|</dev/null" "|>out")
for case in "${cases[@]}"; do
    prefix=${case%%|*} suffix=${case#*|}
    rm -f "$WORK/out"
    type_line clear
    wait_for "the screen cleared" row_is 1 '$'
    start_game "$prefix" "${suffix}${suffix:+ }2>err"
    expect_exit 1
    one_line_on_stderr "$case"
    row_is 2 '$' || fail "$case: the game wrote to the terminal"
    [[ ! -s $WORK/out ]] || fail "$case: wrote to standard output"
done
echo "start refusal: ok"
