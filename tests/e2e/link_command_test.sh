# The command --help gives for a link of the web page (web/site/share_link.js:
# the page's address, then #game=BYTES&name=NAME&check=CRC with BYTES in base64url
# without padding) makes the saved game's file byte for byte, from the whole link or
# from its fragment, in a UTF-8 locale and in plain ASCII, for every length's
# padding; and the manual pages give the same command.
source "$(dirname "$0")/lib.sh"

command -v basenc >/dev/null || { echo "skipped: no basenc (coreutils 8.31 or newer)" >&2; exit 77; }

# help_command LOCALE: the lines of --help after the one that names the link, up to the empty line.
help_command() {
    env -u TERM LC_ALL="$1" "$GAME" --help </dev/null | sed -n '/#game=\.\.\.&name=\.\.\.&check=\.\.\./,/^$/p' | sed '1d;/^$/d'
}

for locale in C.UTF-8 C; do
    command=$(help_command "$locale")
    [[ $command == *"'ODKAZ'"*"> hra" ]] || fail "--help in $locale gives no link command: $command"
    [[ $command == "$(help_command C.UTF-8)" ]] || fail "--help in $locale gives another command: $command"
done

# A game of each length modulo 3 (no padding, two and one '=' dropped), a
# byte that base64url writes as - and _, and the empty file.
printf '0,0,0,0,0,0,0,0,0,50000,"vesnice",0\r\n' >"$WORK/37"
printf '1,1,8,2,4,3,2,2,7,12345.5,"m\xd8sto",560\r\n' >"$WORK/39"
printf '1,0,0,0,0,0,0,0,0,47000,"vesnice",0\r\n\xfb\xff' >"$WORK/40"
: >"$WORK/0"
# The command takes the game= part alone, so the check's digits here need not be the bytes' CRC.
for size in 0 37 39 40; do
    game=$(basenc --base64url -w 0 "$WORK/$size" | tr -d =)
    for link in "http://127.0.0.1:8000/estranzo/#game=$game&name=Jan%27s%20cirkus&check=0123abcd" "game=$game&name=hra&check=89abcdef"; do
        rm -f "$WORK/hra"
        # Not ${command/ODKAZ/$link}: there bash would take the link's & for the matched text.
        (cd "$WORK" && bash -c "${command%%ODKAZ*}$link${command#*ODKAZ}") || fail "the command failed for $link"
        cmp -s "$WORK/hra" "$WORK/$size" || fail "the command made another file of the $size bytes from $link: $(od -c "$WORK/hra")"
    done
done

# Each manual page shows the same command as man renders it, with its own name
# for the link and the file.
command -v man >/dev/null || { echo "skipped: no man for the manual pages' command" >&2; exit 77; }
docs=$(cd "$(dirname "$0")/../.." && pwd)/docs
for page in "$docs"/estranzo.6:LINK:game "$docs"/estranzo.cs.6:ODKAZ:hra; do
    IFS=: read -r path link file <<<"$page"
    expected=$(sed "s/ODKAZ/$link/; s/> hra\$/> $file/" <<<"$command")
    shown=$(MANWIDTH=120 LC_ALL=C.UTF-8 man -l "$path" 2>/dev/null | grep -A1 -F "echo '$link'" | sed 's/^ *//')
    [[ $shown == "$(sed 's/^ *//' <<<"$expected")" ]] || fail "$(basename "$path") shows another command:
$shown
--help's:
$expected"
done
echo "the link command of --help and of the manual pages makes the saved game's file"
