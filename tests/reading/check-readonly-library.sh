#!/usr/bin/env bash
# A book in a folder its reader cannot write keeps its page and bookmarks across restarts: the
# whole reader, run as a user without write access to the book's folder (as "nobody" when the
# tests run as root). Skipped (77) where no such user can be had.
#   check-readonly-library.sh QUILLO_SCRIPT
set -uo pipefail
script=$1
work=$(mktemp -d); trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
chmod 755 "$work"
run=()
if [ "$(id -u)" -eq 0 ]; then
  if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "SKIP: running as root without setpriv or the user nobody, no read-only folder can be had"; exit 77
  fi
  run=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
fi
library="$work/library"; home="$work/home"; state="$work/state"
mkdir -p "$library" "$home" "$state"
for i in $(seq 1 400); do printf 'Строка %d книги, которую нельзя записать рядом.\r\n' "$i"; done | iconv -f UTF-8 -t CP1251 > "$library/book.txt"
printf 'File=%s\r\nCodePage=Auto\r\n' "$library/book.txt" > "$home/quillo.cfg"
chmod 555 "$library"
if [ ${#run[@]} -gt 0 ]; then chown -R nobody "$home" "$state"; fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$state"
# "nobody" must be able to run the program from the build folder.
[ ${#run[@]} -eq 0 ] || "${run[@]}" test -x "$script" || { echo "SKIP: nobody cannot run $script"; exit 77; }

first=$(printf 'press F1\npress F1\nmenu Book/Bookmarks/Add\ndump\n' | "${run[@]}" "$script" --home "$home" 2>&1)
start=$(sed -n 's/^ *state pageStart=//p' <<<"$first" | head -1)
[ -n "$start" ] && [ "$start" -gt 0 ] || { echo "$first" | head -30; echo "FAIL: the pages did not turn"; exit 1; }
ls "$library" | grep -q '\.trc$' && { echo "FAIL: a state file was written into the read-only folder"; exit 1; }
[ "$(find "$state/quillo/books" -name 'book.txt.*.trc' | wc -l)" -eq 1 ] || { ls -R "$state"; echo "FAIL: no state in the state folder"; exit 1; }

second=$(printf 'dump\n' | "${run[@]}" "$script" --home "$home" 2>&1)
grep -q "state pageStart=$start\$" <<<"$second" || { echo "$second" | grep state | head; echo "FAIL: the page did not come back ($start)"; exit 1; }
grep -q 'state bookmarks=1$' <<<"$second" || { echo "FAIL: the bookmark did not come back"; exit 1; }
grep -q "Can't save file specific settings" <<<"$first$second" && { echo "FAIL: the reader said it could not save"; exit 1; }
echo "page $start and the bookmark came back from the state folder"
