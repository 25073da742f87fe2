# The real program answers --help, --version and a wrong argument without a
# terminal: the text on the right stream, nothing on the other, and the status;
# in a UTF-8 locale and in plain ASCII.
source "$(dirname "$0")/lib.sh"

# run_with LOCALE ARGUMENT...: the status in $status, the streams in out and err.
run_with() {
    local locale=$1
    shift
    status=0
    env -u TERM LC_ALL="$locale" "$GAME" "$@" </dev/null >"$WORK/out" 2>"$WORK/err" || status=$?
}

expect_reply() {
    local what=$1 expected_status=$2 stream=$3 first_line=$4 other=out
    [[ $stream == out ]] && other=err
    [[ $status == "$expected_status" ]] || fail "$what: status $status, expected $expected_status"
    [[ "$(head -n 1 "$WORK/$stream")" == "$first_line" ]] || fail "$what: $stream: $(cat "$WORK/$stream")"
    [[ ! -s $WORK/$other ]] || fail "$what: wrote to std$other: $(cat "$WORK/$other")"
}

readonly USAGE="[-h | --help | -V | --version]"
# The version the sources give, set once in CMakeLists.txt.
VERSION=$(sed -n 's/^project(estranzo VERSION \([^ )]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
readonly VERSION
[[ -n $VERSION ]] || fail "no project version in CMakeLists.txt"
for argument in --help -h; do
    run_with C.UTF-8 "$argument"
    expect_reply "$argument" 0 out "Použití: estranzo $USAGE"
    grep -qx "Návod ke hře: man estranzo" "$WORK/out" || fail "$argument: no manual page named"
    run_with C "$argument"
    expect_reply "$argument in ASCII" 0 out "Pouziti: estranzo $USAGE"
    grep -qx "Navod ke hre: man estranzo" "$WORK/out" || fail "$argument in ASCII: no manual page named"
    LC_ALL=C grep -q '[^ -~]' "$WORK/out" && fail "$argument in ASCII: not plain ASCII: $(cat "$WORK/out")"
done

# A locale that is named but not installed still says UTF-8 by its name, for
# the answers before the game as for the game: Czech letters, not stand-ins.
for variable in LC_ALL LC_CTYPE LANG; do
    status=0
    env -u TERM -u LC_ALL -u LC_CTYPE -u LANG "$variable=xx_NOWHERE.UTF-8" "$GAME" --help </dev/null >"$WORK/out" 2>"$WORK/err" ||
        status=$?
    expect_reply "--help with $variable naming a missing UTF-8 locale" 0 out "Použití: estranzo $USAGE"
    status=0
    env -u LC_ALL -u LC_CTYPE -u LANG TERM=dumb "$variable=xx_NOWHERE.UTF-8" "$GAME" </dev/null >"$WORK/out" 2>"$WORK/err" ||
        status=$?
    [[ $status == 1 ]] || fail "TERM=dumb with $variable naming a missing UTF-8 locale: status $status"
    grep -q "^estranzo: terminál neumí" "$WORK/err" || fail "the refusal with $variable naming a missing UTF-8 locale: $(cat "$WORK/err")"
done

for argument in --version -V; do
    run_with C.UTF-8 "$argument"
    expect_reply "$argument" 0 out "estranzo $VERSION"
    grep -q "^Licence MIT" "$WORK/out" || fail "$argument: no licence line: $(cat "$WORK/out")"
done

for arguments in "--nonsense" "--help extra" "-x"; do
    read -ra words <<<"$arguments"
    run_with C.UTF-8 "${words[@]}"
    bad=${words[-1]}
    expect_reply "$arguments" 2 err "estranzo: neznámý argument: $bad"
    [[ $(wc -l <"$WORK/err") == 2 && "$(sed -n 2p "$WORK/err")" == "Použití: estranzo $USAGE" ]] ||
        fail "$arguments: not the naming line and the usage line: $(cat "$WORK/err")"
done

# A reply that cannot be written is no success.
if [[ -w /dev/full ]]; then
    status=0
    "$GAME" --version >/dev/full 2>/dev/null || status=$?
    [[ $status == 1 ]] || fail "--version into a full device: status $status"
fi
echo "command line: ok"
