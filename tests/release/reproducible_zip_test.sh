# cmake/reproducible_zip.cmake gives the same bytes for the same files made in
# another order, at other times, under another umask, owner and time zone; and the
# archive holds them, sorted, under the top folder, with their contents.
set -euo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/cmake/reproducible_zip.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v zip >/dev/null && command -v unzip >/dev/null ||
    { echo "skipped: zip or unzip is not installed" >&2; exit 77; }
epoch=1798113600  # 2026-12-24 12:00:00 UTC

(umask 022; cd "$work" && mkdir -p one/lib && printf 'game\n' >one/game.exe && printf 'b\n' >one/lib/b.txt &&
    printf 'a\n' >one/a.txt && chmod 755 one/game.exe)
sleep 1
(umask 002; cd "$work" && mkdir -p two && printf 'a\n' >two/a.txt && mkdir two/lib && printf 'b\n' >two/lib/b.txt &&
    printf 'game\n' >two/game.exe && chmod 775 two/game.exe)
# Another owner, where the test may give files away.
if ((EUID == 0)); then chown -R nobody "$work/two"; fi

TZ=UTC0 cmake -DFOLDER="$work/one" -DOUTPUT="$work/one.zip" -DEPOCH=$epoch -DPREFIX=estranzo -P "$script"
TZ=Europe/Prague cmake -DFOLDER="$work/two" -DOUTPUT="$work/two.zip" -DEPOCH=$epoch -DPREFIX=estranzo -P "$script"
cmp "$work/one.zip" "$work/two.zip" || fail "the same files give different archives"

listing=$(unzip -Z1 "$work/one.zip" | tr '\n' ' ')
[[ $listing == "estranzo/a.txt estranzo/game.exe estranzo/lib/b.txt " ]] || fail "entries: $listing"
[[ "$(unzip -p "$work/one.zip" estranzo/lib/b.txt)" == b ]] || fail "lib/b.txt lost its contents"
unzip -Z "$work/one.zip" | grep -q '^-rwxr-xr-x.* estranzo/game.exe$' || fail "game.exe is not 755: $(unzip -Z "$work/one.zip")"
# A file older than the source's time keeps its own time (clamped, not set).
touch -d '2001-01-01 12:00 UTC' "$work/two/a.txt"
cmake -DFOLDER="$work/two" -DOUTPUT="$work/old.zip" -DEPOCH=$epoch -P "$script"
[[ "$(TZ=UTC0 unzip -Z -T "$work/old.zip" a.txt)" == *" 20010101.12"* ]] || fail "a.txt's old time was not kept"
[[ "$(TZ=UTC0 unzip -Z -T "$work/old.zip" game.exe)" == *" 20261224.12"* ]] || fail "game.exe's time was not clamped"
echo "reproducible zip: ok"
